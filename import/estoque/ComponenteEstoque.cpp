/*
 * Reads the components of a composite product from produtoorigemfinal joined to produto and turns
 * each row into a ComponenteEstoque. le sends the statement itself, while consulta and de let a
 * caller send the same statement elsewhere and convert its result the same way.
 */
#include "import/estoque/ComponenteEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"

#include <QString>

namespace qv {

namespace {

// In the composition's order, the same on every run.
const QString kQProdutosComposicao = QStringLiteral(
    "SELECT pof.codprodutoorigem, pof.quantidade, case when p.venderestoquesecundario is true then "
    "p.quantidadeestoquesecundario else p.quantidade end as qtdatual, pof.tipo, "
    "p.permitivendernegativo, "
    "p.venderestoquesecundario from produtoorigemfinal pof inner join produto p on "
    "p.codproduto=pof.codprodutoorigem "
    "where pof.codprodutofinal =:codproduto and pof.tipo = 'Composto' order by pof.id");

} // namespace

const QString& ComponenteEstoque::consulta() {
    return kQProdutosComposicao;
}

std::vector<ComponenteEstoque> ComponenteEstoque::le(db::Connection& conexao,
                                                     long long codprodutoComposto) {
    return de(conexao.executa(kQProdutosComposicao,
                              {{QStringLiteral("codproduto"), codprodutoComposto}}));
}

// Columns are taken by position in the select list: 3 (tipo) is skipped, and 2 is the stock value
// that the case picks by the component's own flag. No rows give an empty list.
std::vector<ComponenteEstoque> ComponenteEstoque::de(const db::Result& r) {
    std::vector<ComponenteEstoque> componentes;
    for (int i = 0; i < r.linhas(); ++i) {
        ComponenteEstoque k;
        k.codproduto = r.valor(i, 0).toLongLong();
        k.quantidade = r.valor(i, 1).toDouble();
        k.qtdatual = r.valor(i, 2).toDouble();
        k.permitivendernegativo = r.valor(i, 4).toBool();
        k.venderestoquesecundario = r.valor(i, 5).toBool();
        componentes.push_back(k);
    }
    return componentes;
}

} // namespace qv
