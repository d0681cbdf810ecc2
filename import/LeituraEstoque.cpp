#include "import/LeituraEstoque.h"

namespace qv {

LeituraEstoque LeituraEstoque::le(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                  long long codproduto) {
    LeituraEstoque l;
    l.configuracao = configuracao;
    l.produto = ProdutoEstoque::le(conexao, codproduto);
    if (l.porComponentes()) l.componentes = ComponenteEstoque::le(conexao, codproduto);
    return l;
}

} // namespace qv
