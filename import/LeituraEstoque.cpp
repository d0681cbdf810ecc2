/*
 * Reads a product's stock data, either one product at a time through LeituraEstoque::le or many in
 * one batch, where envia queues and sends each product's queries and recebe turns the answers into
 * readings. Answers come back in the order the queries were added, so envia and recebe must agree
 * on the component setting.
 */
#include "import/LeituraEstoque.h"

#include "db/Connection.h"
#include "db/Lote.h"

namespace qv {

namespace {

const db::Result& resultado(const db::ResultadoLote& r) {
    // Throws the statement's own error, so a failed read fails only when recebe reaches that
    // product.
    if (!r.ok()) throw *r.erro;
    return r.resultado;
}

} // namespace

LeituraEstoque LeituraEstoque::le(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                  long long codproduto) {
    LeituraEstoque l;
    l.configuracao = configuracao;
    l.produto = ProdutoEstoque::le(conexao, codproduto);
    // Components are read only for a composite product when the setting allows them.
    if (l.porComponentes()) l.componentes = ComponenteEstoque::le(conexao, codproduto);
    return l;
}

std::vector<LeituraEstoque> LeituraEstoque::leVarias(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                                     const std::vector<long long>& codprodutos) {
    return LeiturasEstoquePendentes::envia(conexao, configuracao, codprodutos)->recebe();
}

LeiturasEstoquePendentes::LeiturasEstoquePendentes(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                                   std::vector<long long> codprodutos)
    : lote_(conexao, db::Lote::Sincronia::Unica), configuracao_(configuracao), produtos_(std::move(codprodutos)) {}

std::shared_ptr<LeiturasEstoquePendentes> LeiturasEstoquePendentes::envia(db::Connection& conexao,
                                                                        const ConfiguracaoEstoque& configuracao,
                                                                        std::vector<long long> codprodutos) {
    std::shared_ptr<LeiturasEstoquePendentes> p(
        new LeiturasEstoquePendentes(conexao, configuracao, std::move(codprodutos)));
    for (long long codproduto : p->produtos_) {
        const db::Params produto{{QStringLiteral("codproduto"), codproduto}};
        p->lote_.adiciona(ProdutoEstoque::consulta(), produto);
        // Queued for every product when the setting is on, composite or not, because whether a
        // product is composite is known only from the answers.
        if (configuracao.utilizabaixaautomaticacomposicao) p->lote_.adiciona(ComponenteEstoque::consulta(), produto);
    }
    p->lote_.enviaSemEsperar();
    if (!p->lote_.pendente()) return p;
    // Reads the answers before the connection's next use. The weak pointer leaves the object's
    // lifetime to its holders and skips the read once they have dropped it.
    conexao.defineAntesDoUso([fraca = std::weak_ptr<LeiturasEstoquePendentes>(p)] {
        if (const auto leituras = fraca.lock()) leituras->le();
    });
    return p;
}

void LeiturasEstoquePendentes::le() {
    // Only the first call receives answers; later calls keep respostas_ as it is.
    if (lote_.pendente()) respostas_ = lote_.recebe();
}

std::vector<LeituraEstoque> LeiturasEstoquePendentes::recebe() {
    le();
    const bool comComponentes = configuracao_.utilizabaixaautomaticacomposicao;
    std::vector<LeituraEstoque> leituras;
    size_t i = 0;
    for (size_t p = 0; p < produtos_.size(); ++p) {
        LeituraEstoque l;
        l.configuracao = configuracao_;
        l.produto = ProdutoEstoque::de(resultado(respostas_.at(i++)));
        if (comComponentes) {
            const db::Result& componentes = resultado(respostas_.at(i++));
            // The component answer is taken even when it is unused, so i stays aligned. With the
            // setting on, 3 products give 6 answers: product p is at 2p and its components are at
            // 2p+1.
            if (l.porComponentes()) l.componentes = ComponenteEstoque::de(componentes);
        }
        leituras.push_back(std::move(l));
    }
    return leituras;
}

std::vector<long long> LeituraEstoque::produtosEnvolvidos(long long codproduto) const {
    std::vector<long long> produtos{codproduto};
    // Duplicates are kept, so a component that equals the origin appears twice.
    if (produto.codprodutoorigem > 0) produtos.push_back(produto.codprodutoorigem);
    for (const ComponenteEstoque& k : componentes) produtos.push_back(k.codproduto);
    return produtos;
}

} // namespace qv
