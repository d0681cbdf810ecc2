/*
 * Copies one terminal cash session (movimentoacumulado) and the ScannTech logs of its closing day
 * (logst) into the central database. getCodMovimento looks the session up on the terminal by key
 * and passes the row to copiaMovimento. copiaMovimento writes it centrally through
 * preparaImportado and aplicaImportado, and when the session has a datafinal it calls
 * RecebeLogSTMovimento for that day. Each step runs inside executaPasso under a context name, and
 * a failed step yields an empty MovimentoCentral. The completo flag tells whether the session and,
 * for a closed session, its logs all arrived.
 */
#include "import/CodMovimento.h"

#include "db/Connection.h"
#include "db/DataHora.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/GravaImportado.h"
#include "import/PassoImportacao.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

const QString kQMovimentoAcumulado = QStringLiteral(
    "select * from movimentoacumulado ma where ma.codmovimentoacumulado =:codmovimento");
const QString kQLogSTMovimento = QStringLiteral(
    "select * from logst where datafechamento =:datafechamento and codcaixafechamento=:codcaixa");

const ConsultaCentral kTabMovimentoAcumulado{QStringLiteral("movimentoacumulado"),
                                             QStringLiteral("ma"),
                                             QStringLiteral("codmovimentoacumulado")};
const ConsultaCentral kTabLogSTMovimento{QStringLiteral("logst"), QStringLiteral("l"),
                                         QStringLiteral("id")};

} // namespace

MovimentoCentral copiaMovimento(const AmbienteImportacao& ambiente, const LinhaTerminal& linha) {
    MovimentoCentral resultado;
    std::optional<db::DataHora> datafinal;
    long long codcaixa = 0;
    // The lambda captures resultado, datafinal and codcaixa by reference and fills them only when
    // the copy is applied.
    const bool copiado = executaPasso(ambiente, QStringLiteral("getCodMovimento"), [&] {
        db::RowEditor alvo(ambiente.central, QStringLiteral("movimentoacumulado"));
        // The central scanntech_enviado is the central system's own.
        preparaImportado(
            ambiente, alvo, kTabMovimentoAcumulado,
            {{QStringLiteral("codcaixa"), linha.valor(QStringLiteral("codcaixa"))},
             {QStringLiteral("datainicial"), linha.valor(QStringLiteral("datainicial"))}},
            linha, {QStringLiteral("codmovimentoacumulado"), QStringLiteral("scanntech_enviado")});
        aplicaImportado(ambiente, alvo);
        // Read back from the editor after applying, so these are the central row's values; the
        // central key need not match the terminal's.
        resultado.chave = alvo.valor(QStringLiteral("codmovimentoacumulado")).toLongLong();
        const QVariant fim = alvo.valor(QStringLiteral("datafinal"));
        // A NULL datafinal marks a session that is still open, and datafinal then stays empty.
        if (!fim.isNull()) datafinal = fim.value<db::DataHora>();
        codcaixa = alvo.valor(QStringLiteral("codcaixa")).toLongLong();
    });
    // The copy step failed, so an empty result with no key is returned.
    if (!copiado) return {};
    // An open session counts as complete without any logs. A closed one is complete only if its
    // logs were copied; when they fail, chave is still set but completo is false.
    resultado.completo = !datafinal || RecebeLogSTMovimento(ambiente, codcaixa, *datafinal);
    return resultado;
}

MovimentoCentral getCodMovimento(const AmbienteImportacao& ambiente,
                                 const QVariant& chaveTerminal) {
    const QString contexto = QStringLiteral("getCodMovimento");
    db::Result sessao;
    // Failing to read the terminal gives an empty result, with no key and not complete.
    if (!executaPasso(ambiente, contexto, [&] {
            sessao = ambiente.terminal.executa(kQMovimentoAcumulado,
                                               {{QStringLiteral("codmovimento"), chaveTerminal}});
        }))
        return {};
    // Only the first matching row is used.
    if (sessao.linhas() > 0)
        return copiaMovimento(ambiente, {sessao, 0, QStringLiteral("codmovimentoacumulado")});
    // A sale outside any session: no empty central session is made.
    registraImportacao(
        ambiente, contexto,
        QStringLiteral("Movimento %1 não encontrado no caixa")
            .arg(chaveTerminal.isNull() ? QStringLiteral("nulo") : chaveTerminal.toString()));
    // No key, but completo is true, so a sale with no session is not reported the same way as a
    // failed copy.
    MovimentoCentral semSessao;
    semSessao.completo = true;
    return semSessao;
}

bool RecebeLogSTMovimento(const AmbienteImportacao& ambiente, long long codcaixa,
                          const db::DataHora& datafinal) {
    return executaPasso(ambiente, QStringLiteral("RecebeLogSTMovimento"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Log Movimento ScannTech"));
        // Logs are selected by the calendar day of datafinal, with the time dropped.
        const QVariant dia = QVariant::fromValue(db::DataHora::data(datafinal.dia()));
        const db::Result logs =
            ambiente.terminal.executa(kQLogSTMovimento, {{QStringLiteral("datafechamento"), dia},
                                                         {QStringLiteral("codcaixa"), codcaixa}});
        for (int i = 0; i < logs.linhas(); ++i) {
            const LinhaTerminal linha{logs, i, QStringLiteral("id")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("logst"));
            // Each log row goes through its own editor, and the day value and the central codcaixa
            // are passed with it.
            preparaImportado(ambiente, alvo, kTabLogSTMovimento,
                             {{QStringLiteral("datahorasolicitacao"),
                               linha.valor(QStringLiteral("datahorasolicitacao"))},
                              {QStringLiteral("datafechamento"), dia},
                              {QStringLiteral("codcaixafechamento"), codcaixa}},
                             linha, {QStringLiteral("id")});
            aplicaImportado(ambiente, alvo);
        }
    });
}

} // namespace qv
