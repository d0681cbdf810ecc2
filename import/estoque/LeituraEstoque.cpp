/*
 * Reads what each item's stock check and posting need, for one product with separate round trips
 * or for several in one batch. `envia` queues, for each product in order, the product query and,
 * while the composition setting is on, the components query, then sends the batch. `recebe` walks
 * the answers with one cursor in that same order, so the two must agree on whether components were
 * queued. `envia` must come before `recebe` on the same object.
 */
#include "import/estoque/LeituraEstoque.h"

#include "db/Lote.h"

namespace qv {

namespace {

// A refused statement raises its own stored error, so `recebe` stops at the first product whose
// statement failed.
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
    // Components are read only for a composite under the setting, at the cost of a second round
    // trip; `leVarias` asks for them for every product instead.
    if (l.porComponentes()) l.componentes = ComponenteEstoque::le(conexao, codproduto);
    return l;
}

std::vector<LeituraEstoque> LeituraEstoque::leVarias(db::Connection& conexao,
                                                     const ConfiguracaoEstoque& configuracao,
                                                     const std::vector<long long>& codprodutos) {
    // Sends and waits at once, so nothing else runs on the connection between the two halves.
    return LeiturasEstoquePendentes::envia(conexao, configuracao, codprodutos)->recebe();
}

std::shared_ptr<LeiturasEstoquePendentes>
LeiturasEstoquePendentes::envia(db::Connection& conexao, const ConfiguracaoEstoque& configuracao,
                                std::vector<long long> codprodutos) {
    auto p = std::make_shared<LeiturasEstoquePendentes>();
    p->lote_ = db::LoteAdiantado::cria(conexao);
    p->configuracao_ = configuracao;
    p->produtos_ = std::move(codprodutos);
    for (long long codproduto : p->produtos_) {
        const db::Params produto{{QStringLiteral("codproduto"), codproduto}};
        p->lote_->lote().adiciona(ProdutoEstoque::consulta(), produto);
        // The same condition `recebe` reads as `comComponentes`: each product takes one answer, or
        // two while the setting is on. For example, three products with the setting give six
        // answers.
        if (configuracao.utilizabaixaautomaticacomposicao)
            p->lote_->lote().adiciona(ComponenteEstoque::consulta(), produto);
    }
    p->lote_->envia();
    return p;
}

std::vector<LeituraEstoque> LeiturasEstoquePendentes::recebe() {
    const std::vector<db::ResultadoLote> respostas = lote_->respostas();
    const bool comComponentes = configuracao_.utilizabaixaautomaticacomposicao;
    std::vector<LeituraEstoque> leituras;
    size_t i = 0;
    for (size_t p = 0; p < produtos_.size(); ++p) {
        LeituraEstoque l;
        l.configuracao = configuracao_;
        // `i` advances by one or two per product, matching the queueing in `envia`; a failed
        // answer raises before the cursor moves on.
        l.produto = ProdutoEstoque::de(resultado(respostas.at(i++)));
        if (comComponentes) {
            const db::Result& componentes = resultado(respostas.at(i++));
            // The components' answer is consumed even for a non-composite, to keep `i` aligned,
            // but it is kept only when `porComponentes` holds.
            if (l.porComponentes()) l.componentes = ComponenteEstoque::de(componentes);
        }
        leituras.push_back(std::move(l));
    }
    return leituras;
}

std::vector<long long> LeituraEstoque::produtosEnvolvidos(long long codproduto) const {
    std::vector<long long> produtos{codproduto};
    // The origin counts only with a positive key. The item's own key comes first: product 7 with
    // origin 3 and components 4 and 5 gives {7,3,4,5}.
    if (produto.codprodutoorigem > 0) produtos.push_back(produto.codprodutoorigem);
    for (const ComponenteEstoque& k : componentes)
        produtos.push_back(k.codproduto);
    return produtos;
}

} // namespace qv
