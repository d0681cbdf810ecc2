/*
 * Holds the one query that reads a product's stock facts together with its origin product's, and
 * turns its first row into a ProdutoEstoque. `le` runs it directly, while `consulta` and `de` let
 * a batch queue the same text and parse the answer later, so both paths read the columns in one
 * order.
 */
#include "import/estoque/ProdutoEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"

namespace qv {

namespace {

// Ordered by the composition's key: a product with several origin rows is
// judged by the same one on every run.
const QString kQVerificaQuantidade = QStringLiteral(
    "SELECT p.tipo, case when p.venderestoquesecundario is true then p.quantidadeestoquesecundario "
    "else "
    "p.quantidade end as quantidade, p.permitivendernegativo, pof.codprodutoorigem, pof.quantidade "
    "as "
    "quantidadebaixar, case when pof.codprodutoorigem > 0 then (select case when "
    "pf.venderestoquesecundario is "
    "true then pf.quantidadeestoquesecundario else pf.quantidade end from produto pf where "
    "pf.codproduto=pof.codprodutoorigem) else 0 end as quantidadeprodutoorigem, case when "
    "pof.codprodutoorigem > 0 "
    "then (select pf1.permitivendernegativo from produto pf1 where "
    "pf1.codproduto=pof.codprodutoorigem) else false "
    "end as permitivendernegativoprodutoorigem, p.venderestoquesecundario FROM produto P LEFT join "
    "produtoorigemfinal pof on pof.codprodutofinal=p.codproduto where p.codproduto =:codproduto "
    "order by pof.id");

} // namespace

const QString& ProdutoEstoque::consulta() {
    return kQVerificaQuantidade;
}

ProdutoEstoque ProdutoEstoque::le(db::Connection& conexao, long long codproduto) {
    // One round trip; a missing product comes back as the default value, with an empty `tipo`.
    return de(conexao.executa(kQVerificaQuantidade, {{QStringLiteral("codproduto"), codproduto}}));
}

ProdutoEstoque ProdutoEstoque::de(const db::Result& r) {
    ProdutoEstoque p;
    // No row leaves every field at its default. `tipo` stays empty, so `composto()` is false and
    // VerificaQuantidade matches no kind.
    if (r.linhas() == 0) return p;
    // Columns are read by position, so this order must follow the select list.
    p.tipo = r.texto(0, 0);
    p.quantidade = r.valor(0, 1).toDouble();
    p.permitivendernegativo = r.valor(0, 2).toBool();
    p.codprodutoorigem = r.valor(0, 3).toLongLong();
    p.quantidadebaixar = r.valor(0, 4).toDouble();
    // With no origin row, the query's case branches give 0 and false for these two columns rather
    // than NULL.
    p.quantidadeprodutoorigem = r.valor(0, 5).toDouble();
    p.permitivendernegativoprodutoorigem = r.valor(0, 6).toBool();
    p.venderestoquesecundario = r.valor(0, 7).toBool();
    return p;
}

} // namespace qv
