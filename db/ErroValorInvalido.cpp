/*
 * Builds the invalid-value error, whose message names the column when it is known.
 */
#include "db/ErroValorInvalido.h"

namespace qv::db {

namespace {
QString textoDaMensagem(const QString& coluna, const QString& valor) {
    // For example, column "idade" with value "abc" gives Valor inválido na coluna idade: "abc".
    return coluna.isEmpty()
               ? QStringLiteral("Valor inválido: \"%1\"").arg(valor)
               : QStringLiteral("Valor inválido na coluna %1: \"%2\"").arg(coluna, valor);
}
} // namespace

ErroValorInvalido::ErroValorInvalido(QString coluna, QString valor)
    : DbError(textoDaMensagem(coluna, valor)), coluna_(std::move(coluna)),
      valor_(std::move(valor)) {}

} // namespace qv::db
