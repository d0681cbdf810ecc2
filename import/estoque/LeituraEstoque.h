#pragma once

#include "import/estoque/ComponenteEstoque.h"
#include "import/estoque/ConfiguracaoEstoque.h"
#include "import/estoque/ProdutoEstoque.h"

#include "db/LoteAdiantado.h"

#include <memory>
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

    bool porComponentes() const {
        return produto.composto() && configuracao.utilizabaixaautomaticacomposicao;
    }

    static LeituraEstoque le(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                             long long codproduto);
    // The same for several products, in their order, in one wait for the
    // server: the components are asked for every product while the setting
    // is on, since which product is a composite is not known before. A
    // refused statement is raised.
    static std::vector<LeituraEstoque> leVarias(db::Connection& conexao,
                                                const ConfiguracaoEstoque& configuracao,
                                                const std::vector<long long>& codprodutos);
    // Every product whose stock the item's posting or its check reads.
    std::vector<long long> produtosEnvolvidos(long long codproduto) const;
};

// leVarias in two halves, so the caller can wait on another server while the
// stock server reads: the statements go out at envia, recebe reads the
// answers. Should anything else use the connection first, the answers are
// read then and kept.
class LeiturasEstoquePendentes {
public:
    static std::shared_ptr<LeiturasEstoquePendentes> envia(db::Connection& conexao,
                                                           const ConfiguracaoEstoque& configuracao,
                                                           std::vector<long long> codprodutos);
    std::vector<LeituraEstoque> recebe();

private:
    std::shared_ptr<db::LoteAdiantado> lote_;
    ConfiguracaoEstoque configuracao_;
    std::vector<long long> produtos_;
};

} // namespace qv
