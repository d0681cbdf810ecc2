/*
 * Writes a terminal's held versions into its central caixa row with one UPDATE. It sets every
 * versioned column, binding each value under its column's name, and stamps ultimaatualizacao. A
 * database error is logged and not raised, so the caller goes on unaware of it.
 */
#include "export/VersoesCentrais.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "export/AmbienteExportacao.h"
#include "logs/LogArquivo.h"

#include <QStringList>

namespace qv {

void registraVersoesCentrais(const AmbienteExportacao& ambiente, const VetorVersoes& versoes) {
    QStringList colunas;
    db::Params parametros{{QStringLiteral("codcaixa"), ambiente.codcaixa}};
    for (const ColunaVersao& c : colunasVersao()) {
        // The -1 row has no slot to read.
        if (c.versao < 0) continue;
        const QString coluna = QLatin1String(c.coluna);
        colunas << QStringLiteral("%1 = :%1").arg(coluna);
        parametros.define(coluna, versoes.valores[size_t(c.versao)]);
    }
    try {
        ambiente.central.executa(
            QStringLiteral("update caixa set %1, ultimaatualizacao = localtimestamp "
                           "where codcaixa = :codcaixa")
                .arg(colunas.join(QStringLiteral(", "))),
            parametros);
    } catch (const db::DbError& e) {
        ambiente.log.GravaLog(QStringLiteral("RegistraVersoes"), e.mensagem());
    }
}

} // namespace qv
