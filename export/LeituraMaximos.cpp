#include "export/LeituraMaximos.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "export/Espera.h"
#include "logs/LogArquivo.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace qv {

namespace {

// Transactions of the snapshot still running in this database, and the age
// of the oldest in seconds. A transaction whose session this login may not
// see is counted: waiting for one too many is safe, missing one is not.
const QString kSqlAbertas = QStringLiteral(
    "select count(*) as abertas, coalesce(max(extract(epoch from clock_timestamp() - a.xact_start)), 0) as idade "
    "from pg_snapshot_xip(cast(:instantaneo as pg_snapshot)) as x(xid) "
    "left join pg_stat_activity a on a.backend_xid::text = (x.xid::text::bigint % 4294967296)::text "
    "where pg_xact_status(x.xid) = 'in progress' and (a.pid is null or a.datname = current_database())");

} // namespace

QString sqlMaximosCentrais() {
    QStringList colunas{QStringLiteral("pg_current_snapshot()::text as instantaneo")};
    for (const ColunaVersao& c : colunasVersao())
        colunas << QStringLiteral("(select COALESCE(max(id),0) from %1) as %2")
                       .arg(QLatin1String(c.changeLog), QLatin1String(c.coluna));
    return QStringLiteral("select ") + colunas.join(QStringLiteral(", "));
}

MaximosCentrais leMaximosCentrais(db::Connection& central, UserInterface& ui, LogArquivo& log, int limiteMs,
                                  const std::atomic<bool>* interrompe) {
    const db::Result linha = central.executa(sqlMaximosCentrais());
    MaximosCentrais maximos;
    for (const ColunaVersao& c : colunasVersao())
        if (c.versao >= 0) maximos.valores.valores[size_t(c.versao)] = linha.valor(0, QLatin1String(c.coluna)).toLongLong();

    const db::Params instantaneo{{QStringLiteral("instantaneo"), linha.texto(0, 0)}};
    const QDeadlineTimer prazo(limiteMs);
    for (;;) {
        const db::Result abertas = central.executa(kSqlAbertas, instantaneo);
        if (abertas.valor(0, 0).toLongLong() == 0) return maximos;
        if (interrompe && interrompe->load()) {
            maximos.firmes = false;
            return maximos;
        }
        if (prazo.hasExpired()) {
            maximos.firmes = false;
            log.GravaLog(QStringLiteral("ExecutaExportacao"),
                         QStringLiteral("Transação aberta há %1 s na leitura das versões centrais: "
                                        "nenhuma versão avança neste ciclo")
                             .arg(qRound64(abertas.valor(0, 1).toDouble())));
            return maximos;
        }
        espera(ui, 50);
    }
}

} // namespace qv
