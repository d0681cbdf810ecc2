#pragma once

#include "connections/EstadoCaixas.h"
#include "connections/SituacaoCentral.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "connections/TravaCentral.h"
#include "export/PurgaLogs.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"
#include "selfupdate/AutoAtualizacao.h"
#include "selfupdate/ExecutaPrograma.h"
#include "visita/AmbienteCaixa.h"

#include <atomic>
#include <memory>

namespace qv {

class CaixasMudos;
class UserInterface;

// How the start-up's database steps ended, step by step, so that the window
// can try the missing ones again later.
struct ResultadoInicio {
    // An error ended the sequence early; it has been shown to the user.
    bool interrompido = false;
    // Every step ran and succeeded: the central database connected and set
    // up, and every schema run reached the catalogue's last version.
    bool completo = false;

    bool central = false;   // ConectaBanco: connection, set-up and central schema
    bool lista = false;     // the terminal list opened on the central database
    bool terminais = false; // every reachable terminal reached the last version
    bool tempo = false;     // the period was read from configuracao2

    // The cycles can run: the central database answers and the list is open.
    bool prontoParaCiclos() const { return central && lista; }
};

// What a cycle is given besides the data modules. Every field may be empty.
struct ControleCiclo {
    // Where each terminal's outcome is recorded; null: the application's own.
    EstadoCaixas* estado = nullptr;
    // Set by another thread to end the cycle at its next safe point.
    const std::atomic<bool>* interrompe = nullptr;
    // Shows a text without waiting for anyone.
    AvisoSemEspera aviso;
    // The terminals of this run that did not answer, owned by whoever runs
    // it: the start-up and the cycles it passes them to skip them.
    CaixasMudos* mudos = nullptr;
};

struct ResultadoCiclo {
    bool completo = false; // the cycle ran to its end
    QString erro;          // what ended it early (already logged); empty otherwise
    // Not run at all: another copy of the program kept the central database's
    // cycle lock for the whole wait ([ciclo] esperaTravaMs).
    bool outraCopia = false;
};

// The data modules of one run, created in their fixed order, the start-up
// steps and the cycles: the one core that both the window and the command
// line drive. One call at a time; a cycle asked for while another runs is
// refused, never started beside it.
class Aplicacao {
public:
    Aplicacao(ProgramPaths caminhos, UserInterface& ui);
    ~Aplicacao();

    LogArquivo& log() { return log_; }
    TDMConexao& dmConexao() { return dmConexao_; }
    TDM1& dm1() { return dm1_; }
    const ProgramPaths& caminhos() const { return caminhos_; }
    EstadoCaixas& estadoCaixas() { return estado_; }

    // The start-up's database steps, the same for the window and the command
    // line: central connection, central set-up and schema, the terminal list,
    // every reachable terminal's schema (one that fails is logged and
    // skipped), then the period. A failed central connection is reported by
    // ConectaBanco and the sequence goes on; an error raised by a later step
    // ends it and is shown with the default error display. A terminal that
    // does not answer is marked in `mudos` (when given) for the run's cycle.
    ResultadoInicio atualizaBancos(CaixasMudos* mudos = nullptr);

    // Runs again only the steps that `anterior` left undone, showing nothing:
    // each failed try is one log line. A central database that still does not
    // answer is not asked to set up (no alert each period); settings that were
    // never read go through ConectaBanco, whose alerts say what to fix. While a
    // cycle runs it does nothing and returns `anterior`.
    ResultadoInicio retomaInicio(const ResultadoInicio& anterior, CaixasMudos* mudos = nullptr);

    // Period P of the automatic cycle in ms, as read by atualizaBancos();
    // 0 while it could not be read.
    int tempoSincronismo() const { return tempoSincronismo_; }

    // One import cycle (RecebeCaixas; stock on DBPostgres).
    ResultadoCiclo importa(const ControleCiclo& controle);
    // One export cycle (ExecutaExportacao).
    ResultadoCiclo exporta(const ControleCiclo& controle);
    // An import cycle then an export cycle, as the "Importar" button does.
    // The export runs even when the import ended early.
    ResultadoCiclo sincroniza(const ControleCiclo& controle);

    // The factory of the package download's status window, called on the
    // thread of the update check; without one the download runs with no window.
    void defineJanelaAtualizacao(AutoAtualizacao::FabricaJanela fabrica);
    // Told, on the thread of the update check, when a package's install starts
    // and ends: the window must not close in between.
    void defineAvisoInstalacao(AutoAtualizacao::AvisoInstalacao aviso) {
        avisoInstalacao_ = std::move(aviso);
    }
    // Asks the update service for a newer version and, when there is one,
    // hands over to the updater. True when a newer version exists. Never
    // raises and shows nothing.
    bool verificaAtualizacao();

    // Texts of the cycle refused while another one runs.
    static QString mensagemCicloEmAndamento() {
        return QStringLiteral("Um ciclo já está em andamento.");
    }
    // ... in this process, or in another copy on the same central database.
    static QString mensagemOutraCopia(const QString& detentor);
    static QString mensagemAguardandoOutraCopia(const QString& detentor);

private:
    ResultadoCiclo executaCiclo(const QString& contexto, const std::function<void()>& ciclo,
                                const ControleCiclo& controle);
    // Waits for the central cycle lock; false (result filled in) without it.
    bool aguardaTrava(TravaCentral& trava, const ControleCiclo& controle,
                      ResultadoCiclo& resultado);
    bool abreLista(bool mostraErro, ResultadoInicio& resultado);
    bool centralResponde();
    EstadoCaixas& estadoDo(const ControleCiclo& controle) {
        return controle.estado ? *controle.estado : estado_;
    }
    // The situation kept in the central database replaces what the record
    // holds (another copy, a command-line run or this one before a restart
    // wrote it); one that cannot be read is logged once and leaves it.
    void carregaSituacao(EstadoCaixas& estado);
    void registra(const QString& contexto, const QString& mensagem);

    ProgramPaths caminhos_;
    UserInterface& ui_;
    RelogioSistema relogio_;
    LogArquivo log_;
    TDMConexao dmConexao_;
    TDM1 dm1_;
    EstadoCaixas estado_;
    // Each step's end goes to the central database through the cycle's own
    // connection.
    GravaSituacaoCentral gravaSituacao_;
    QString falhaLeituraSituacao_;
    // Lives with the program so that its warnings are not repeated each cycle.
    PurgaLogs purga_;
    int tempoSincronismo_ = 0;
    std::atomic<bool> emCiclo_{false};

    IniciadorSistema iniciador_;
    AutoAtualizacao::FabricaJanela fabricaJanela_;
    AutoAtualizacao::AvisoInstalacao avisoInstalacao_;
    std::unique_ptr<AutoAtualizacao> atualizacao_;
};

} // namespace qv
