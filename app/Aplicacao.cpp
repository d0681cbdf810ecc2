/*
 * Runs the program's start-up database steps and its import and export cycles, and checks for
 * self-updates. atualizaBancos fills a ResultadoInicio step by step, and retomaInicio later reruns
 * only the steps still false, logging failures instead of showing them. importa and exporta build
 * their settings and hand a closure to executaCiclo. executaCiclo first claims the in-process busy
 * flag emCiclo_ through Ocupacao, then waits for the central TravaCentral lock, then reloads the
 * terminal situation. It installs the situation recorder for the length of the closure only.
 * sincroniza chains the two cycles, and verificaAtualizacao builds its AutoAtualizacao on the
 * first call.
 */
#include "app/Aplicacao.h"

#include "connections/ArquivoIni.h"
#include "export/ExecutaExportacao.h"
#include "import/RecebeCaixas.h"
#include "platform/Erro.h"
#include "selfupdate/ConfiguracaoAtualizacao.h"
#include "ui/UserInterface.h"
#include "visita/AtualizaBancosPDV.h"

#include <QCoreApplication>

namespace qv {

namespace {
// Log context for start-up failures that are logged instead of shown: a list that fails to open
// quietly, a failed probe of the central database, and errors in retomaInicio.
const QString kContextoInicio = QStringLiteral("AtualizaBancos");

// Holds the core for one cycle or one retry; another one asked for meanwhile
// is refused.
class Ocupacao {
public:
    // compare_exchange_strong succeeds only when the flag is still false, setting it to true in
    // the same atomic step. If another holder has it, livre receives true and obtida_ stays false.
    explicit Ocupacao(std::atomic<bool>& ocupado) : ocupado_(ocupado) {
        bool livre = false;
        obtida_ = ocupado_.compare_exchange_strong(livre, true);
    }
    // Only the instance that took the flag clears it, so a refused Ocupacao never frees the claim
    // of the one holding it.
    ~Ocupacao() {
        if (obtida_) ocupado_ = false;
    }
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;
    bool obtida() const { return obtida_; }

private:
    std::atomic<bool>& ocupado_;
    bool obtida_ = false;
};

// The record writes through the central connection for one cycle.
class GravadorNoCiclo {
public:
    // Because this object lives inside executaCiclo's try block, stack unwinding clears the
    // recorder before the catch runs, even when the cycle throws.
    GravadorNoCiclo(EstadoCaixas& estado, GravadorSituacao& gravador) : estado_(estado) {
        estado_.defineGravador(&gravador);
    }
    ~GravadorNoCiclo() { estado_.defineGravador(nullptr); }
    GravadorNoCiclo(const GravadorNoCiclo&) = delete;
    GravadorNoCiclo& operator=(const GravadorNoCiclo&) = delete;

private:
    EstadoCaixas& estado_;
};
} // namespace

// Members are built in the header's declaration order, so relogio_ exists before log_, and
// dm1_.ZConnection1 exists before gravaSituacao_. log_ is given the member caminhos_ because the
// parameter has already been moved from.
Aplicacao::Aplicacao(ProgramPaths caminhos, UserInterface& ui)
    : caminhos_(std::move(caminhos)), ui_(ui), log_(caminhos_, relogio_, &ui),
      dmConexao_(log_, relogio_), dm1_(caminhos_, log_, ui, dmConexao_), estado_(relogio_),
      gravaSituacao_(dm1_.ZConnection1, log_) {}

Aplicacao::~Aplicacao() = default;

void Aplicacao::registra(const QString& contexto, const QString& mensagem) {
    // A log that cannot be written must not turn a reported failure into a crash.
    try {
        log_.GravaLog(contexto, mensagem);
    } catch (const std::exception&) {
    }
}

// Success clears the remembered failure text, so the same failure is logged again if it comes back
// later. A failure identical to the previous one is dropped. For example, "connection refused" on
// every cycle produces one log line until a read succeeds.
void Aplicacao::carregaSituacao(EstadoCaixas& estado) {
    try {
        estado.carrega(leSituacoesCentrais(dm1_.ZConnection1));
        falhaLeituraSituacao_.clear();
    } catch (const std::exception& e) {
        const QString mensagem = mensagemDe(e);
        if (mensagem == falhaLeituraSituacao_) return;
        falhaLeituraSituacao_ = mensagem;
        registra(QStringLiteral("SituacaoCaixa"),
                 QStringLiteral("A situação dos caixas não foi lida do banco central: ") +
                     mensagem);
    }
}

// Close then Refresh reopens the terminal list query. lista becomes true only after Refresh
// returns, and carregaSituacao catches its own errors, so it cannot undo that. With mostraErro the
// failure is shown and marks interrompido; without it the failure is only logged and interrompido
// is cleared.
bool Aplicacao::abreLista(bool mostraErro, ResultadoInicio& resultado) {
    try {
        dm1_.QListaCaixa.Close();
        dm1_.QListaCaixa.Refresh();
        resultado.lista = true;
        carregaSituacao(estado_);
    } catch (const std::exception& e) {
        if (mostraErro)
            ui_.MostraErroPadrao(mensagemDe(e));
        else
            registra(kContextoInicio, mensagemDe(e));
        resultado.interrompido = mostraErro;
    }
    return resultado.lista;
}

// The central flag does not stop the sequence: a failed ConectaBanco still goes on to the list.
// Only a list that fails to open returns early, leaving terminais and tempo false.
ResultadoInicio Aplicacao::atualizaBancos(CaixasMudos* mudos) {
    ResultadoInicio resultado;
    resultado.central = dm1_.ConectaBanco();
    if (!abreLista(true, resultado)) return resultado;
    try {
        resultado.terminais = AtualizaBancosPDV(dm1_, log_, ui_, mudos);
        // tempo is set only after the period is read, so a throw from AtualizaBancosPDV leaves
        // both terminais and tempo false for retomaInicio.
        tempoSincronismo_ = dm1_.LeTempoSincronismo();
        resultado.tempo = true;
    } catch (const std::exception& e) {
        ui_.MostraErroPadrao(mensagemDe(e));
        resultado.interrompido = true;
    }
    // For example, central false with the other steps true gives completo false, so a later
    // retomaInicio tries the central connection again.
    resultado.completo = resultado.central && resultado.terminais && resultado.tempo;
    return resultado;
}

// The probe is a separate connection built from the same parameters, so ZConnection1 is not
// touched when the central database is down.
bool Aplicacao::centralResponde() {
    const db::ConnectionParams& p = dm1_.ZConnection1.parametros();
    // Settings never read: only ConectaBanco can tell the person what is wrong.
    if (p.servidor.isEmpty()) return true;
    try {
        db::Connection sonda(QStringLiteral("ZConnection1"));
        sonda.defineParametros(p);
        sonda.conecta();
        return true;
    } catch (const std::exception& e) {
        registra(kContextoInicio, mensagemDe(e));
        return false;
    }
}

// Starts from a copy of anterior. While a cycle holds emCiclo_, that copy comes back unchanged,
// including its interrompido flag. For example, anterior with only terminais false reruns only
// AtualizaBancosPDV.
ResultadoInicio Aplicacao::retomaInicio(const ResultadoInicio& anterior, CaixasMudos* mudos) {
    ResultadoInicio resultado = anterior;
    const Ocupacao ocupacao(emCiclo_);
    if (!ocupacao.obtida()) return resultado;
    resultado.interrompido = false;
    if (!resultado.central) {
        // A probe that fails returns before ConectaBanco, so its alerts do not appear on every
        // retry.
        if (!centralResponde()) return resultado;
        resultado.central = dm1_.ConectaBanco();
    }
    // A failure here is only logged, and the result keeps lista false for the next retry.
    if (!resultado.lista && !abreLista(false, resultado)) return resultado;
    try {
        if (!resultado.terminais) resultado.terminais = AtualizaBancosPDV(dm1_, log_, ui_, mudos);
        if (!resultado.tempo) {
            tempoSincronismo_ = dm1_.LeTempoSincronismo();
            resultado.tempo = true;
        }
    } catch (const std::exception& e) {
        registra(kContextoInicio, mensagemDe(e));
    }
    resultado.completo = resultado.central && resultado.terminais && resultado.tempo;
    return resultado;
}

// The cheap in-process flag is tried before the central lock, so a second request in this process
// never touches the database. The TravaCentral lives until the end of the try block.
ResultadoCiclo Aplicacao::executaCiclo(const QString& contexto, const std::function<void()>& ciclo,
                                       const ControleCiclo& controle) {
    ResultadoCiclo resultado;
    const Ocupacao ocupacao(emCiclo_);
    if (!ocupacao.obtida()) {
        resultado.erro = mensagemCicloEmAndamento();
        return resultado;
    }
    try {
        // Two copies of the program (another account, another PC) would each
        // import the same waiting sales and post their stock twice.
        TravaCentral trava(dm1_.ZConnection1.parametros(), TravaCentral::Recurso::Ciclos);
        // An interrupted wait returns with erro empty and completo false, and nothing is logged.
        // Only a lock still held by another copy is logged.
        if (!aguardaTrava(trava, controle, resultado)) {
            if (resultado.outraCopia) registra(contexto, resultado.erro);
            return resultado;
        }
        EstadoCaixas& estado = estadoDo(controle);
        carregaSituacao(estado);
        const GravadorNoCiclo gravador(estado, gravaSituacao_);
        ciclo();
        // A cycle that returns after interrompe was set counts as not complete even though it
        // raised nothing.
        resultado.completo = !(controle.interrompe && controle.interrompe->load());
    } catch (const std::exception& e) {
        resultado.erro = mensagemDe(e);
        registra(contexto, resultado.erro);
    }
    return resultado;
}

// An empty detentor leaves out the parenthesised part. Otherwise " (name)" is placed where %1
// stands.
QString Aplicacao::mensagemOutraCopia(const QString& detentor) {
    return QStringLiteral(
               "Outra cópia do programa está com um ciclo em andamento no banco central%1: "
               "este ciclo não foi feito.")
        .arg(detentor.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detentor));
}

QString Aplicacao::mensagemAguardandoOutraCopia(const QString& detentor) {
    return QStringLiteral(
               "Aguardando o fim do ciclo de outra cópia do programa no banco central%1...")
        .arg(detentor.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detentor));
}

// The wait is bounded by esperaTravaCicloMs from the configuration and can be ended through
// interrompe. Each time the wait reports a holder, the waiting text goes to controle.aviso, when
// one is set.
bool Aplicacao::aguardaTrava(TravaCentral& trava, const ControleCiclo& controle,
                             ResultadoCiclo& resultado) {
    TravaCentral::Espera espera;
    espera.limite = std::chrono::milliseconds(dm1_.configuracoes().esperaTravaCicloMs);
    espera.interrompe = controle.interrompe;
    espera.aoEsperar = [&controle](const QString& detentor) {
        if (controle.aviso) controle.aviso(mensagemAguardandoOutraCopia(detentor));
    };
    switch (trava.adquire(espera)) {
    case TravaCentral::Resultado::Obtida:
        return true;
    case TravaCentral::Resultado::Interrompida:
        // An interrupted wait leaves resultado untouched: outraCopia stays false and erro stays
        // empty.
        return false;
    case TravaCentral::Resultado::Ocupada:
        break;
    }
    resultado.outraCopia = true;
    resultado.erro = mensagemOutraCopia(trava.detentor());
    return false;
}

// The closure captures ajustes and controle by reference. This is valid because executaCiclo calls
// it before returning.
ResultadoCiclo Aplicacao::importa(const ControleCiclo& controle) {
    AjustesImportacao ajustes;
    ajustes.estado = &estadoDo(controle);
    ajustes.interrompe = controle.interrompe;
    ajustes.mudos = controle.mudos;
    return executaCiclo(
        QStringLiteral("RecebeCaixas"),
        [&] { RecebeCaixas(dm1_, dmConexao_.DBPostgres, log_, ui_, controle.aviso, ajustes); },
        controle);
}

// The export waits and purge settings are read inside the closure, so they apply only once both
// locks are held. Each cycle overwrites retencaoDias and limiteMs, and keeps the other fields
// already in purga_.
ResultadoCiclo Aplicacao::exporta(const ControleCiclo& controle) {
    AjustesExportacao ajustes;
    ajustes.estado = &estadoDo(controle);
    ajustes.interrompe = controle.interrompe;
    ajustes.mudos = controle.mudos;
    return executaCiclo(
        QStringLiteral("ExecutaExportacao"),
        [&] {
            // The waits of the settings file ([exportacao]), read with the rest of it.
            const EsperasExportacao& esperas = dm1_.configuracoes().exportacao;
            ajustes.esperaInicialMs = esperas.esperaInicialMs;
            ajustes.esperaVersoesMs = esperas.esperaVersoesMs;
            ajustes.limiteTransacoesAbertasMs = esperas.limiteTransacoesAbertasMs;
            AjustesPurga ajustesPurga = purga_.ajustes();
            ajustesPurga.retencaoDias = dm1_.configuracoes().retencaoDias;
            ajustesPurga.limiteMs = dm1_.configuracoes().purgaLimiteMs;
            purga_.defineAjustes(ajustesPurga);
            // Its warnings go into the situation as well as the log.
            purga_.defineAvisoCaixa([estado = ajustes.estado](long long codcaixa,
                                                              const QString& numerocaixa,
                                                              const QString& aviso) {
                estado->avisoPurga(codcaixa, numerocaixa, aviso);
            });
            ajustes.purga = &purga_;
            ExecutaExportacao(dm1_, log_, ui_, controle.aviso, ajustes);
        },
        controle);
}

// Combines the two cycles into one result. For example, if the import fails with "X" and the
// export completes, the result is completo false with erro "X". An error from the export itself
// takes precedence.
ResultadoCiclo Aplicacao::sincroniza(const ControleCiclo& controle) {
    const ResultadoCiclo importacao = importa(controle);
    // The other copy is still at work: its export would only be waited for again.
    if (importacao.outraCopia || (controle.interrompe && controle.interrompe->load()))
        return importacao;
    ResultadoCiclo exportacao = exporta(controle);
    if (!importacao.completo) {
        exportacao.completo = false;
        if (exportacao.erro.isEmpty()) exportacao.erro = importacao.erro;
    }
    return exportacao;
}

void Aplicacao::defineJanelaAtualizacao(AutoAtualizacao::FabricaJanela fabrica) {
    fabricaJanela_ = std::move(fabrica);
}

// The AutoAtualizacao is built on the first call, reading the ini file at that moment. The window
// factory and the install notice are handed to it only then. If building it throws, atualizacao_
// stays null and the next call tries again.
bool Aplicacao::verificaAtualizacao() {
    try {
        if (!atualizacao_) {
            atualizacao_ = std::make_unique<AutoAtualizacao>(
                caminhos_.pasta(), QCoreApplication::applicationFilePath(),
                lerConfiguracaoAtualizacao(ArquivoIni(caminhos_.arquivoIni())), iniciador_, &log_,
                fabricaJanela_);
            atualizacao_->defineAvisoInstalacao(avisoInstalacao_);
        }
        if (!atualizacao_->VerificaAtualizacao()) return false;
        atualizacao_->ExecutaAtualizador(QString());
        return true;
    } catch (const std::exception&) {
        // The self-update shows nothing; a failed hand-over leaves the run as it was.
        return false;
    }
}

} // namespace qv
