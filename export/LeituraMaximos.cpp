#include "export/LeituraMaximos.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "logs/LogArquivo.h"
#include "visita/Espera.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>

namespace qv {

namespace {

// The change logs whose maximum drives a held version.
QStringList changeLogsComVersao() {
    QStringList nomes;
    for (const ColunaVersao& c : colunasVersao())
        if (c.versao >= 0) nomes << QLatin1String(c.changeLog);
    return nomes;
}

// Transactions of the snapshot that are still open and have written to a
// change log: one row per log, with the age in seconds of its oldest such
// transaction. Writing a table holds its RowExclusiveLock until the
// transaction ends, and every transaction holds the lock on its own id, so
// both are read from one reading of pg_locks; the age is 0 where this login
// may not see the session. The txid_* forms and these catalog columns exist
// on every server from 9.6 on.
QString sqlAbertasNosChangeLogs() {
    QStringList nomes;
    for (const QString& n : changeLogsComVersao())
        nomes << QLatin1Char('\'') + n + QLatin1Char('\'');
    return QStringLiteral(
               "with l as (select * from pg_locks) "
               "select c.relname::text as changelog, "
               "coalesce(max(extract(epoch from clock_timestamp() - a.xact_start)), 0) as idade "
               "from txid_snapshot_xip(cast(:instantaneo as txid_snapshot)) as x(xid) "
               "join l t on t.locktype = 'transactionid' and t.mode = 'ExclusiveLock' and "
               "t.granted "
               "and t.transactionid::text = (x.xid % 4294967296)::text "
               "join l r on r.virtualtransaction = t.virtualtransaction and r.locktype = "
               "'relation' "
               "and r.mode = 'RowExclusiveLock' and r.granted "
               "and r.database = (select oid from pg_database where datname = current_database()) "
               "join pg_class c on c.oid = r.relation and c.relname in (%1) "
               "left join pg_stat_activity a on a.pid = t.pid "
               "group by c.relname")
        .arg(nomes.join(QStringLiteral(", ")));
}

int versaoDoChangeLog(const QString& nome) {
    for (const ColunaVersao& c : colunasVersao())
        if (nome == QLatin1String(c.changeLog)) return c.versao;
    return -1;
}

} // namespace

QString sqlMaximosCentrais() {
    QStringList colunas{QStringLiteral("txid_current_snapshot()::text as instantaneo")};
    for (const ColunaVersao& c : colunasVersao())
        colunas << QStringLiteral("(select COALESCE(max(id),0) from %1) as %2")
                       .arg(QLatin1String(c.changeLog), QLatin1String(c.coluna));
    return QStringLiteral("select ") + colunas.join(QStringLiteral(", "));
}

MaximosCentrais leMaximosCentrais(db::Connection& central, UserInterface& ui, LogArquivo& log,
                                  int limiteMs, const std::atomic<bool>* interrompe) {
    const db::Result linha = central.executa(sqlMaximosCentrais());
    MaximosCentrais maximos;
    for (const ColunaVersao& c : colunasVersao())
        if (c.versao >= 0)
            maximos.valores.valores[size_t(c.versao)] =
                linha.valor(0, QLatin1String(c.coluna)).toLongLong();

    static const QString kSqlAbertas = sqlAbertasNosChangeLogs();
    const db::Params instantaneo{{QStringLiteral("instantaneo"), linha.texto(0, 0)}};
    const QDeadlineTimer prazo(limiteMs);
    for (;;) {
        const db::Result abertas = central.executa(kSqlAbertas, instantaneo);
        if (abertas.linhas() == 0) return maximos;
        if (interrompe && interrompe->load()) {
            maximos.pendentes.fill(true);
            return maximos;
        }
        if (prazo.hasExpired()) {
            QStringList tabelas;
            double idade = 0;
            for (int i = 0; i < abertas.linhas(); ++i) {
                const int versao = versaoDoChangeLog(abertas.texto(i, 0));
                if (versao >= 0) maximos.pendentes[size_t(versao)] = true;
                tabelas << abertas.texto(i, 0);
                idade = std::max(idade, abertas.valor(i, 1).toDouble());
            }
            tabelas.sort();
            log.GravaLog(
                QStringLiteral("ExecutaExportacao"),
                QStringLiteral(
                    "Transação aberta há %1 s gravando em %2 na leitura das versões centrais: "
                    "essas versões não avançam neste ciclo")
                    .arg(qRound64(idade))
                    .arg(tabelas.join(QStringLiteral(", "))));
            return maximos;
        }
        espera(ui, 50);
    }
}

} // namespace qv
