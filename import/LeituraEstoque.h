#pragma once

#include "import/ComponenteEstoque.h"
#include "import/ConfiguracaoEstoque.h"
#include "import/ProdutoEstoque.h"

#include <vector>

namespace qv {

namespace db {
class Connection;
} // namespace db

// What the stock check and the posting of one item read of its product: the
// product, its components when it is posted through them, and the store's
// settings. Read once per item, so the posting reads nothing again.
struct LeituraEstoque {
    ConfiguracaoEstoque configuracao;
    ProdutoEstoque produto;
    std::vector<ComponenteEstoque> componentes;

    bool porComponentes() const { return produto.composto() && configuracao.utilizabaixaautomaticacomposicao; }

    static LeituraEstoque le(db::Connection& conexao, const ConfiguracaoEstoque& configuracao, long long codproduto);
};

} // namespace qv
