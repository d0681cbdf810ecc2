/*
 * Trims the central change logs below the lowest version that any still-retained terminal has
 * recorded, and warns about terminals that have stopped, or will soon stop, holding entries back.
 * executa reads the terminal list once and passes each row to avisa. avisa gets its text from
 * textoAviso and, across calls, remembers terminals in deixados_ and avisados_. Then, for each
 * versioned log, executa deletes in batches until a short batch, the deadline or a stop request. A
 * pending result means some log was left unfinished.
 */
#include "export/PurgaLogs.h"

#include "connections/TListaCaixa.h"
#include "db/Connection.h"
#include "db/Result.h"
#include "export/Versoes.h"
#include "logs/LogArquivo.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

namespace {

const QString kContexto = QStringLiteral("PurgaLogs");

// The terminals of the list with their recorded versions, whether they still
// hold entries back (retido) and how many whole days they have left.
QString sqlCaixas() {
    // Only the logs that drive a held version (versao >= 0) get a column, in the order of
    // colunasVersao().
    QStringList colunas;
    for (const ColunaVersao& c : colunasVersao())
        if (c.versao >= 0) colunas << QStringLiteral("c.") + QLatin1String(c.coluna);
    return QStringLiteral(
               "select c.codcaixa, c.numerocaixa, c.ultimaatualizacao, "
               "coalesce(c.ultimaatualizacao >= localtimestamp - make_interval(days => :retencao), "
               "false) as retido, "
               "floor(extract(epoch from c.ultimaatualizacao + make_interval(days => :retencao) - "
               "localtimestamp) "
               "/ 86400)::int as restam, %1\n")
               .arg(colunas.join(QStringLiteral(", "))) +
           TListaCaixa::origemOffline();
}

// One batch: the lowest entries below the limit, never the log's highest.
QString sqlLote(const QString& changeLog) {
    // PostgreSQL's least ignores a null, so on an empty log the limit stands alone. With limite
    // 500 and max(id) 300, ids below 300 go and 300 stays.
    return QStringLiteral("delete from %1 where id in (select id from %1 where id < "
                          "least(cast(:limite as bigint), "
                          "(select max(id) from %1)) order by id limit :lote)")
        .arg(changeLog);
}

} // namespace

struct PurgaLogs::Caixa {
    long long codcaixa = 0;
    QString numerocaixa;
    QString ultimaatualizacao;
    bool retido = false;
    std::optional<int> restam;
    VetorVersoes versoes;
};

QString PurgaLogs::textoAviso(const Caixa& caixa) const {
    // A terminal no longer retained is warned about whatever its days left, naming the retention
    // period instead.
    if (!caixa.retido)
        return QStringLiteral("Caixa %1 sem exportação completa desde %2: passou de %3 dias e não "
                              "segura mais a limpeza dos logs de alteração; as tabelas limpas "
                              "serão recarregadas por inteiro quando ele voltar")
            .arg(caixa.numerocaixa, caixa.ultimaatualizacao.isEmpty() ? QStringLiteral("(nunca)")
                                                                      : caixa.ultimaatualizacao)
            .arg(ajustes_.retencaoDias);
    // restam is floored, so 2.4 days left reads 2 and the text says 3 days. A warning is given
    // only while restam is below avisoDias.
    if (!caixa.restam || *caixa.restam >= ajustes_.avisoDias) return {};
    return QStringLiteral("Caixa %1 sem exportação completa desde %2: em %3 dias deixa de segurar "
                          "a limpeza dos logs de alteração e, ao voltar, receberá recargas "
                          "completas")
        .arg(caixa.numerocaixa, caixa.ultimaatualizacao)
        .arg(*caixa.restam + 1);
}

void PurgaLogs::avisa(const Caixa& caixa, LogArquivo& log) {
    const QString texto = textoAviso(caixa);
    // The situation holds the warning while it lasts; the log gets it once
    // (once a day while the terminal is still held for).
    if (avisoCaixa_) avisoCaixa_(caixa.codcaixa, caixa.numerocaixa, texto);
    // A lapsed terminal is logged once per lapse. The erase below re-arms it, so a later lapse
    // logs again.
    if (!caixa.retido) {
        if (deixados_.insert(caixa.codcaixa).second) log.GravaLog(kContexto, texto);
        return;
    }
    deixados_.erase(caixa.codcaixa);
    if (texto.isEmpty()) return;
    const QDate hoje = QDate::currentDate();
    // Keeps the last day each retained terminal was logged, so a repeated warning reaches the log
    // at most once per day.
    auto [it, novo] = avisados_.try_emplace(caixa.codcaixa, hoje);
    if (!novo && it->second == hoje) return;
    it->second = hoje;
    log.GravaLog(kContexto, texto);
}

ResultadoPurga PurgaLogs::executa(db::Connection& central, LogArquivo& log,
                                  const std::atomic<bool>* interrompe) {
    // The deadline starts before the terminal list is read, so that reading counts against
    // limiteMs.
    const QDeadlineTimer prazo(ajustes_.limiteMs);
    const db::Result linhas =
        central.executa(sqlCaixas(), {{QStringLiteral("retencao"), ajustes_.retencaoDias}});
    std::vector<Caixa> caixas;
    for (int i = 0; i < linhas.linhas(); ++i) {
        Caixa c;
        c.codcaixa = linhas.valor(i, QStringLiteral("codcaixa")).toLongLong();
        c.numerocaixa = linhas.texto(i, linhas.indiceColuna(QStringLiteral("numerocaixa")));
        c.ultimaatualizacao =
            linhas.texto(i, linhas.indiceColuna(QStringLiteral("ultimaatualizacao")));
        c.retido = linhas.valor(i, QStringLiteral("retido")).toBool();
        const QVariant restam = linhas.valor(i, QStringLiteral("restam"));
        if (!restam.isNull()) c.restam = restam.toInt();
        for (const ColunaVersao& v : colunasVersao()) {
            if (v.versao < 0) continue;
            const QVariant valor = linhas.valor(i, QLatin1String(v.coluna));
            // NULL reads as 0 on the terminal too.
            c.versoes.valores[size_t(v.versao)] = valor.isNull() ? 0 : valor.toLongLong();
        }
        avisa(c, log);
        caixas.push_back(std::move(c));
    }

    ResultadoPurga resultado;
    for (const ColunaVersao& v : colunasVersao()) {
        if (v.versao < 0) continue;
        // The limit for one log is the lowest version among retained terminals. With retained
        // versions 120 and 80 and a lapsed one at 10, it is 80, and ids below 80 are removed.
        std::optional<long long> limite;
        for (const Caixa& c : caixas) {
            const long long versao = c.versoes.valores[size_t(v.versao)];
            if (c.retido && versao >= 0 && (!limite || versao < *limite)) limite = versao;
        }
        // With no retained terminal, or a limit of 0, this log is left untouched.
        if (!limite || *limite <= 0) continue;
        const QString sql = sqlLote(QLatin1String(v.changeLog));
        for (;;) {
            // The first batch that removes anything always runs, so a short limit
            // still makes progress.
            if ((resultado.lotes > 0 && prazo.hasExpired()) || (interrompe && interrompe->load())) {
                // Returning here skips the logs after this one as well. pendente tells the caller
                // the purge stopped early.
                resultado.pendente = true;
                return resultado;
            }
            const long long removidas = central
                                            .executa(sql, {{QStringLiteral("limite"), *limite},
                                                           {QStringLiteral("lote"), ajustes_.lote}})
                                            .afetadas();
            resultado.removidas += removidas;
            // A log with nothing left to remove costs no batch of the limit.
            if (removidas > 0) ++resultado.lotes;
            // A batch smaller than lote means nothing more lies below the limit, so the next log
            // begins.
            if (removidas < ajustes_.lote) break;
        }
    }
    return resultado;
}

} // namespace qv
