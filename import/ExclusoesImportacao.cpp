/*
 * Builds the lists of column names that the record copy skips. There is a base list of central
 * keys and stock flags, an item list that extends it with the origin-product columns, and a helper
 * that appends the two origin columns.
 */
#include "import/ExclusoesImportacao.h"

#include "import/OrigemPdv.h"

namespace qv {

QStringList GetIgnora() {
    return {QStringLiteral("codvenda"),
            QStringLiteral("codmovimentoacumulado"),
            QStringLiteral("codnfce"),
            QStringLiteral("codxmlvenda"),
            QStringLiteral("codpgtomovimentoecf"),
            QStringLiteral("codcontasarecebeer"),
            QStringLiteral("codcheque"),
            QStringLiteral("sequencia"),
            QStringLiteral("codoperadordecaixa"),
            QStringLiteral("voltouestoque"),
            QStringLiteral("baixouestoque"),
            QStringLiteral("codproducao")};
}

QStringList GetIgnoraProdutoVemda() {
    return GetIgnora() << QStringLiteral("codbaixar") << QStringLiteral("quantidadeproduto")
                       << QStringLiteral("codbaixarnoestoque") << QStringLiteral("quantidadebaixar")
                       << QStringLiteral("tipoproduto");
}

// The list is taken by value, so the caller's list is unchanged and the origin columns are
// appended to a copy.
QStringList comOrigemPdv(QStringList exclusoes) {
    return exclusoes << origemPdv::colunaCaixa() << origemPdv::colunaCodigo();
}

} // namespace qv
