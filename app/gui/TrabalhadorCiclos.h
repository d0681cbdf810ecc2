#pragma once

#include "app/Aplicacao.h"
#include "db/ConnectionParams.h"

#include <QMetaType>
#include <QObject>

#include <atomic>

namespace qv {

class InterfaceTrabalhador;

// What the window needs to know once the start-up (or a later try of its
// missing steps) has ended.
struct ResumoInicio {
    // The cycles can run: the central database answers and the list is open.
    bool pronto = false;
    // Period P in ms, once read (an empty field reads as 0).
    bool tempoLido = false;
    int tempoMs = 0;
    // Where the window's own authorization connection points.
    db::ConnectionParams central;
    bool naoExibirInativos = false;
    // When the grid marks a terminal as late ([situacao]).
    LimitesSituacao limites;
};

enum class TipoCiclo {
    Exportacao,  // "Exportar "
    Sincronismo, // "Importar" and the automatic mode: import, then export
};

// Lives on the cycles' thread and owns the application core there: the
// data modules and every connection of the start-up and the cycles.
class TrabalhadorCiclos : public QObject {
    Q_OBJECT
public:
    // janelaAtualizacao makes the update download's status window; empty: none.
    TrabalhadorCiclos(ProgramPaths caminhos, InterfaceTrabalhador& ui,
                      AutoAtualizacao::FabricaJanela janelaAtualizacao = {});

    Aplicacao& aplicacao() { return aplicacao_; }

    // The update check, then the start-up's database steps.
    void inicia();
    // One cycle; while the start-up is still missing steps they are tried
    // again first, quietly, and the cycle runs only once the central
    // database answers.
    void executa(TipoCiclo tipo, const std::atomic<bool>* interrompe);

signals:
    void inicioTerminou(const qv::ResumoInicio& resumo);
    void cicloTerminou(bool completo, const QString& erro);
    // A downloaded update package started (true) or ended (false) its install.
    void instalacaoAtualizacao(bool instalando);

private:
    ResumoInicio resumo();

    InterfaceTrabalhador& ui_;
    Aplicacao aplicacao_;
    ResultadoInicio inicio_;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::ResumoInicio)
