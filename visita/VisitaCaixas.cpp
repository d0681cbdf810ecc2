/*
 * Drives one visit per terminal. A terminal marked silent earlier in the run gets no connect, and
 * a newly silent one is marked. The schema is checked when asked, then the caller's pass runs,
 * watched by VigiaConexao for a lost connection. Start, errors and end go to the situation record
 * of the cycle's side. visitaCaixas walks the list in order on the walk's own visitor or hands it
 * to the side-by-side walk; visitaCaixa is the per-terminal step both use.
 */
#include "visita/VisitaCaixas.h"

#include "connections/Configuracoes.h"
#include "connections/EstadoCaixas.h"
#include "connections/ParametrosConexao.h"
#include "connections/TDM1.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"
#include "schema/ConfereEsquema.h"
#include "ui/UserInterface.h"
#include "visita/CaixasMudos.h"
#include "visita/VisitaLadoALado.h"

#include <QElapsedTimer>

namespace qv {

namespace {

// With a null situation nothing is recorded; otherwise `lado` picks the export or the import
// record, as in registraErro and registraFim.
void registraInicio(const Visita& visita, const TRegistroCaixa& caixa) {
    if (!visita.estadoCaixas) return;
    if (visita.lado == LadoCiclo::Exportacao)
        visita.estadoCaixas->inicioExportacao(caixa.codcaixa, caixa.numerocaixa);
    else
        visita.estadoCaixas->inicioImportacao(caixa.codcaixa, caixa.numerocaixa);
}

void registraErro(const Visita& visita, const TRegistroCaixa& caixa, const QString& tabela,
                  const QString& mensagem) {
    if (!visita.estadoCaixas) return;
    if (visita.lado == LadoCiclo::Exportacao)
        visita.estadoCaixas->erroExportacao(caixa.codcaixa, tabela, mensagem);
    else
        visita.estadoCaixas->erroImportacao(caixa.codcaixa, tabela, mensagem);
}

void registraFim(const Visita& visita, const Visitante& visitante, const TRegistroCaixa& caixa,
                 bool sucesso) {
    if (!visita.estadoCaixas) return;
    if (visita.lado == LadoCiclo::Exportacao)
        visita.estadoCaixas->fimExportacao(caixa.codcaixa, sucesso, visitante.central);
    else
        visita.estadoCaixas->fimImportacao(caixa.codcaixa, sucesso, visitante.central);
}

// A terminal on a foreign or older schema gets no half-applied pass.
bool esquemaCompleto(const Visita& visita, db::Connection& terminal, const TRegistroCaixa& caixa) {
    // An empty context means no check was asked for, so every schema passes.
    if (visita.contextoEsquema.isEmpty()) return true;
    QString falta;
    try {
        const EsquemaAusente ausente = ConfereEsquema(terminal);
        if (ausente.completo()) return true;
        falta = ausente.mensagem();
    } catch (const db::DbError& e) {
        falta = e.mensagem();
    }
    // The log context is the text with the terminal number appended; the situation gets
    // `tabelaEsquema` when that is set, else this same context.
    const QString contexto = visita.contextoEsquema + caixa.numerocaixa;
    if (visita.log) visita.log->GravaLog(contexto, falta);
    registraErro(visita, caixa, visita.tabelaEsquema.isEmpty() ? contexto : visita.tabelaEsquema,
                 falta);
    return false;
}

bool interrompido(const Visita& visita) {
    return visita.interrompe && visita.interrompe->load();
}

// Notes, for the length of one pass, every statement that loses the
// terminal connection, and whether one lost it by waiting out the time-out
// (the terminal fell silent, rather than its session being ended); the
// connection's own event goes on being told.
class VigiaConexao {
public:
    // Installs its own error event for the pass and keeps the connection's previous one, which the
    // destructor restores; copying is deleted because the installed event holds `this`.
    VigiaConexao(db::Connection& terminal, int tempoLimite)
        : terminal_(terminal), anterior_(terminal.tratadorErro()) {
        terminal_.defineTratadorErro([this, tempoLimite](const db::DbError& erro) {
            // Only connection errors mark the connection lost; other database errors just reach
            // the previous event.
            if (dynamic_cast<const db::ConnectionError*>(&erro)) {
                perdida_ = true;
                // When the statement had waited about the time-out before the loss, the terminal
                // is taken as silent; a later such loss replaces the message.
                if (esperouTempoLimite(terminal_.esperaDoComando(), tempoLimite))
                    semResposta_ = erro.mensagem();
            }
            if (anterior_) anterior_(erro);
        });
    }
    ~VigiaConexao() { terminal_.defineTratadorErro(anterior_); }
    VigiaConexao(const VigiaConexao&) = delete;
    VigiaConexao& operator=(const VigiaConexao&) = delete;

    // A pointer, so the pass reads the flag as it changes during the run rather than a value fixed
    // when the pass was handed over.
    const bool* perdida() const { return &perdida_; }
    const std::optional<QString>& semResposta() const { return semResposta_; }

private:
    db::Connection& terminal_;
    db::Connection::TratadorErro anterior_;
    bool perdida_ = false;
    std::optional<QString> semResposta_;
};

struct FalhaConexao {
    QString mensagem;
    // The terminal accepted nothing within the time-out (as opposed to a
    // refused connection or a wrong password, which answer at once).
    bool semResposta = false;
};

std::optional<FalhaConexao> conectaTerminal(db::Connection& terminal,
                                            const Configuracoes& configuracoes,
                                            const TRegistroCaixa& caixa) {
    // Started only just before the connect, so a failure while setting the parameters leaves it
    // invalid and is never taken for a time-out.
    QElapsedTimer decorrido;
    try {
        terminal.desconecta();
        terminal.defineParametros(parametrosTerminal(configuracoes, caixa.ip, caixa.nomedb));
        decorrido.start();
        terminal.conecta();
        return std::nullopt;
    } catch (const std::exception& e) {
        // With a 10 s time-out, a connect failing after 9.5 s counts as silent; one refused after
        // 0.2 s does not.
        const bool semResposta = decorrido.isValid() &&
                                 esperouTempoLimite(std::chrono::milliseconds(decorrido.elapsed()),
                                                    configuracoes.tempoLimite);
        return FalhaConexao{mensagemDe(e), semResposta};
    }
}

void registraFalhaConexao(LogArquivo* log, const TRegistroCaixa& caixa, const QString& mensagem) {
    if (log)
        log->GravaLog(QStringLiteral("ConectaBancoPDV IP: ") + caixa.ip +
                          QStringLiteral(" NOMEDB: ") + caixa.nomedb,
                      mensagem);
}

void registraInacessivel(const Visita& visita, const TRegistroCaixa& caixa,
                         const QString& mensagem) {
    // The situation window says why the terminal waits.
    registraErro(visita, caixa, QStringLiteral("ConectaBancoPDV"), mensagem);
    if (visita.inacessivel) visita.inacessivel(caixa, mensagem);
}

// Connected; otherwise the failure is logged and recorded, and a terminal
// that did not answer is marked for the rest of the run.
bool conectaVisitado(const Visita& visita, db::Connection& terminal, const TRegistroCaixa& caixa) {
    // A terminal marked earlier in this run gets no connect: the connection is only dropped, and
    // the stored reason is recorded.
    if (visita.mudos) {
        if (const std::optional<QString> motivo = visita.mudos->motivo(caixa.codcaixa)) {
            terminal.desconecta();
            registraInacessivel(
                visita, caixa,
                QStringLiteral("Sem resposta antes nesta rodada, não procurado de novo: ") +
                    *motivo);
            return false;
        }
    }
    const std::optional<FalhaConexao> falha =
        conectaTerminal(terminal, visita.configuracoes, caixa);
    if (!falha) return true;
    QString mensagem = falha->mensagem;
    // Marked only when the connect waited out the time-out, so a refused terminal is tried again
    // by later steps.
    if (falha->semResposta && visita.mudos) {
        visita.mudos->marca(caixa.codcaixa, falha->mensagem);
        mensagem += QStringLiteral(" (sem resposta em %1 s: não será procurado de novo até o "
                                   "próximo ciclo)")
                        .arg(visita.configuracoes.tempoLimite);
    }
    // The log line carries the note about not searching again; the situation and `inacessivel` get
    // the bare message.
    registraFalhaConexao(visita.log, caixa, mensagem);
    registraInacessivel(visita, caixa, falha->mensagem);
    return false;
}

// True when its pass reached its end.
bool passaPeloCaixa(const Visita& visita, const Visitante& visitante, const TRegistroCaixa& caixa,
                    const PassagemCaixa& passagem) {
    // Connect, status, schema check, then the pass: a failed connect or an incomplete schema
    // returns false before the pass runs.
    if (!conectaVisitado(visita, visitante.terminal, caixa)) return false;
    if (visitante.ui) visitante.ui->MostraStatus(visita.status);
    if (!esquemaCompleto(visita, visitante.terminal, caixa)) return false;
    bool aoFim = false;
    {
        const VigiaConexao vigia(visitante.terminal, visita.configuracoes.tempoLimite);
        // The pass reached its end only if it says so, no statement lost the connection, and the
        // connection is still up afterwards.
        aoFim = passagem({caixa, vigia.perdida(), visitante}) && !*vigia.perdida() &&
                visitante.terminal.conectado();
        // The step that lost it logged why; the run's later steps skip it.
        if (vigia.semResposta() && visita.mudos)
            visita.mudos->marca(caixa.codcaixa, *vigia.semResposta());
    }
    // The time stamp runs only for such a pass. An exception from it leaves this function and
    // skips registraFim in visitaCaixa.
    if (aoFim && visita.concluida) visita.concluida(caixa, visitante.central);
    return aoFim;
}

} // namespace

std::optional<QString> ConectaBancoPDV(db::Connection& terminal, const Configuracoes& configuracoes,
                                       const TRegistroCaixa& caixa, LogArquivo* log) {
    const std::optional<FalhaConexao> falha = conectaTerminal(terminal, configuracoes, caixa);
    if (!falha) return std::nullopt;
    registraFalhaConexao(log, caixa, falha->mensagem);
    return falha->mensagem;
}

Visita visitaDoCiclo(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                     LadoCiclo lado, EstadoCaixas* estadoCaixas,
                     const std::atomic<bool>* interrompe) {
    // The central connection is the data module's second one and there is no stock connection.
    // `concluida` therefore has a central connection to dereference, and workers copy it too.
    Visita visita{dm.configuracoes(), {dm.ConPDV, &dm.ZConnection1, nullptr, &ui, aviso}};
    visita.log = &log;
    visita.estadoCaixas = estadoCaixas;
    visita.lado = lado;
    visita.interrompe = interrompe;
    visita.simultaneos = dm.configuracoes().terminaisSimultaneos;
    visita.concluida = [lado](const TRegistroCaixa& caixa, db::Connection* central) {
        if (lado == LadoCiclo::Exportacao)
            TDM1::AtualizaDataHoraExportacao(*central, caixa.codcaixa);
        else
            TDM1::AtualizaDataHoraImportacao(*central, caixa.codcaixa);
    };
    return visita;
}

bool visitaCaixa(const Visita& visita, const Visitante& visitante, const TRegistroCaixa& caixa,
                 const PassagemCaixa& passagem) {
    // The start is recorded before the connect, so an unreachable terminal still gets a start and
    // a failed end.
    registraInicio(visita, caixa);
    const bool aoFim = passaPeloCaixa(visita, visitante, caixa, passagem);
    registraFim(visita, visitante, caixa, aoFim);
    return aoFim;
}

void visitaCaixas(TListaCaixa& lista, const Visita& visita, const PassagemCaixa& passagem) {
    // Above 1 the whole walk goes to visitaLadoALado; the loop below is the one-by-one walk.
    if (visita.simultaneos > 1) {
        visitaLadoALado(lista, visita, passagem);
        return;
    }
    // Rewinds the list, so the walk starts at the first row whatever its current position.
    lista.First();
    while (!lista.Eof() && !interrompido(visita)) {
        const TRegistroCaixa caixa = lista.atual();
        // Visited with the walk's own connections and interface. An exception from the pass or
        // from `concluida` ends the loop and reaches the caller.
        visitaCaixa(visita, visita.proprio, caixa, passagem);
        lista.Next();
    }
}

} // namespace qv
