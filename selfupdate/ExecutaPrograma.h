#pragma once

#include <QString>

namespace qv {

enum class ModoJanela { Normal, Oculta, Minimizada, Maximizada };

// Starts another program. The parameters are one text, as on a command line
// (quotes group words). Without waiting the program is started on its own and
// the call returns at once; with waiting the call returns when it has ended.
// False when it could not be started.
bool ExecutaPrograma(const QString& arquivo, const QString& parametros, bool espera,
                     ModoJanela modo);

// What the self-update uses to start the updater; tests record the calls.
class IniciadorProgramas {
public:
    virtual ~IniciadorProgramas() = default;
    virtual bool executa(const QString& arquivo, const QString& parametros, bool espera,
                         ModoJanela modo) = 0;
};

class IniciadorSistema final : public IniciadorProgramas {
public:
    bool executa(const QString& arquivo, const QString& parametros, bool espera,
                 ModoJanela modo) override
    {
        return ExecutaPrograma(arquivo, parametros, espera, modo);
    }
};

} // namespace qv
