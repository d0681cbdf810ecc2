#include "import/LeituraEstoque.h"

#include "db/Lote.h"

namespace qv {

namespace {

const db::Result& resultado(const db::ResultadoLote& r) {
    if (!r.ok()) throw *r.erro;
    return r.resultado;
}

} // namespace

LeituraEstoque LeituraEstoque::le(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                  long long codproduto) {
    LeituraEstoque l;
    l.configuracao = configuracao;
    l.produto = ProdutoEstoque::le(conexao, codproduto);
    if (l.porComponentes()) l.componentes = ComponenteEstoque::le(conexao, codproduto);
    return l;
}

std::vector<LeituraEstoque> LeituraEstoque::leVarias(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                                     const std::vector<long long>& codprodutos) {
    db::Lote lote(conexao, db::Lote::Sincronia::Unica);
    const bool comComponentes = configuracao.utilizabaixaautomaticacomposicao;
    for (long long codproduto : codprodutos) {
        const db::Params produto{{QStringLiteral("codproduto"), codproduto}};
        lote.adiciona(ProdutoEstoque::consulta(), produto);
        if (comComponentes) lote.adiciona(ComponenteEstoque::consulta(), produto);
    }
    const std::vector<db::ResultadoLote> r = lote.envia();
    std::vector<LeituraEstoque> leituras;
    size_t i = 0;
    for (size_t p = 0; p < codprodutos.size(); ++p) {
        LeituraEstoque l;
        l.configuracao = configuracao;
        l.produto = ProdutoEstoque::de(resultado(r.at(i++)));
        if (comComponentes) {
            const db::Result& componentes = resultado(r.at(i++));
            if (l.porComponentes()) l.componentes = ComponenteEstoque::de(componentes);
        }
        leituras.push_back(std::move(l));
    }
    return leituras;
}

std::vector<long long> LeituraEstoque::produtosEnvolvidos(long long codproduto) const {
    std::vector<long long> produtos{codproduto};
    if (produto.codprodutoorigem > 0) produtos.push_back(produto.codprodutoorigem);
    for (const ComponenteEstoque& k : componentes) produtos.push_back(k.codproduto);
    return produtos;
}

} // namespace qv
