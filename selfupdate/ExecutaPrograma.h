#pragma once

#include <QString>

namespace qv {

enum class ModoJanela { Normal, Oculta, Minimizada, Maximizada };

// Whether another program could be started, and the system's reason when not.
struct ProgramaIniciado {
    bool iniciado = false;
    QString erro;
    explicit operator bool() const { return iniciado; }
};

// Starts another program. The parameters are one text, as on a command line
// (quotes group words). Without waiting the program is opened on its own and
// the call returns at once; on Windows it is opened through the shell, so a
// program that needs administrator rights gets the elevation prompt. With
// waiting the call returns when it has ended.
ProgramaIniciado ExecutaPrograma(const QString& arquivo, const QString& parametros, bool espera,
                                 ModoJanela modo);

// What the self-update uses to start the updater; tests record the calls.
class IniciadorProgramas {
public:
    virtual ~IniciadorProgramas() = default;
    virtual ProgramaIniciado executa(const QString& arquivo, const QString& parametros, bool espera,
                                     ModoJanela modo) = 0;
};

class IniciadorSistema final : public IniciadorProgramas {
public:
    ProgramaIniciado executa(const QString& arquivo, const QString& parametros, bool espera,
                             ModoJanela modo) override {
        return ExecutaPrograma(arquivo, parametros, espera, modo);
    }
};

} // namespace qv
