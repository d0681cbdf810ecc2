/*
 * Posts the stock of a new sale's items in one batched transaction, with each item posting on its
 * own when that transaction does not commit. `le` prepares the items and sends their stock
 * reading. `verifica` collects the readings and prepares the postings. `enfileira` and `recebe`
 * add and read the items' inserts in the caller's transaction. `enviaPostagem` and
 * `concluiPostagem`, or `posta` for both, send and confirm the stock transaction. A false from
 * `le` or `verifica` gives up the batched path.
 */
#include "import/vendaNova/ItensVendaNova.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/TentativaEmLote.h"
#include "import/TransacaoEmLote.h"
#include "import/estoque/MovimentoEstoque.h"

#include <QSet>

namespace qv {

namespace {

// False when two posted items touch one product, as itself, origin or component; both checks read
// the stock before either debit. For example, two items with origin 3 give false.
bool produtosDistintos(std::deque<ItemVenda>& itens) {
    QSet<long long> vistos;
    for (ItemVenda& item : itens) {
        if (!item.postar) continue;
        const std::vector<long long> envolvidos =
            item.leitura.produtosEnvolvidos(item.codproduto());
        const QSet<long long> doItem(envolvidos.begin(), envolvidos.end());
        if (vistos.intersects(doItem)) return false;
        vistos.unite(doItem);
    }
    return true;
}

} // namespace

bool ItensVendaNova::le(const AmbienteImportacao& ambiente, const db::Result& itens,
                        long long vendaCentral) {
    vendaCentral_ = vendaCentral;
    itens_.clear();
    // Cleared first, so a failed read leaves no stale readings and `verifica` returns false.
    leituras_.reset();
    try {
        std::vector<long long> produtos;
        for (int i = 0; i < itens.linhas(); ++i) {
            ItemVenda& item = itens_.emplace_back(ambiente.central, itens, i);
            item.prepara(ambiente, vendaCentral, true, false);
            // Only posted items get a reading, so readings and posted items line up by order.
            if (item.postar) produtos.push_back(item.codproduto());
        }
        leituras_ = LeiturasEstoquePendentes::envia(
            ambiente.estoque, ambiente.configuracaoEstoque(), std::move(produtos));
    } catch (const db::ConnectionError&) {
        // A lost connection propagates; any other failure returns false.
        throw;
    } catch (const std::exception&) {
        // One by one, the failing item reports itself.
        return false;
    }
    return true;
}

bool ItensVendaNova::verifica(const AmbienteImportacao& ambiente) {
    if (!leituras_) return false;
    try {
        std::vector<LeituraEstoque> leituras = leituras_->recebe();
        // Reset, so a second `verifica` returns false instead of reading the answers twice.
        leituras_.reset();
        auto leitura = leituras.begin();
        for (ItemVenda& item : itens_)
            if (item.postar) item.leitura = std::move(*leitura++);
    } catch (const db::ConnectionError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
    if (!produtosDistintos(itens_)) return false;
    for (ItemVenda& item : itens_)
        if (item.postar) item.preparaPostagem(ambiente);
    return true;
}

void ItensVendaNova::enfileira(TransacaoEmLote& transacao) {
    posicoes_.clear();
    for (ItemVenda& item : itens_) {
        const db::RowEditor::Comando c = item.alvo.insercao();
        // Each item's batch position is kept so that `recebe` finds its result in the same
        // transaction's results.
        posicoes_.push_back(transacao.adiciona(c.sql, c.parametros));
    }
}

void ItensVendaNova::recebe(const std::vector<db::Result>& resultados) {
    for (size_t i = 0; i < itens_.size(); ++i)
        itens_[i].alvo.recebeAplicada(resultados.at(size_t(posicoes_[i])));
}

void ItensVendaNova::posta(const AmbienteImportacao& ambiente) {
    enviaPostagem(ambiente);
    concluiPostagem(ambiente);
}

bool ItensVendaNova::enviaPostagem(const AmbienteImportacao& ambiente) {
    // On failure `postagem_` is dropped, so `concluiPostagem` has each posted item post on its
    // own.
    const bool enviada = tentativaEmLote(ambiente.estoque, ambiente.lidos.transacoesRepetidas,
                                         [&] { enviaTransacao(ambiente); });
    if (!enviada) postagem_.reset();
    return enviada;
}

void ItensVendaNova::enviaTransacao(const AmbienteImportacao& ambiente) {
    postagem_ = std::make_unique<TransacaoEmLote>(ambiente.estoque);
    // Every row the sale's postings move, taken in one order before any is,
    // whatever the order of its items.
    std::vector<long long> produtos;
    for (ItemVenda& item : itens_)
        if (item.postar)
            for (long long p : item.leitura.produtosEnvolvidos(item.codproduto()))
                produtos.push_back(p);
    // Locks go in before every item's posting, in key order, across the whole sale.
    travaProdutos(*postagem_, std::move(produtos));
    for (ItemVenda& item : itens_)
        if (item.postar) item.enfileiraPostagem(ambiente, *postagem_, vendaCentral_);
    // Sent without waiting; `concluiPostagem` reads the confirmation later.
    postagem_->confirmaSemEsperar();
}

void ItensVendaNova::concluiPostagem(const AmbienteImportacao& ambiente) {
    // Refused for another writer, the transaction is sent again and read back at once.
    const bool postados =
        postagem_ && tentativaEmLote(ambiente.estoque, ambiente.lidos.transacoesRepetidas, [&] {
            // A repeated attempt finds `postagem_` already moved out and rebuilds the whole
            // transaction.
            if (!postagem_) enviaTransacao(ambiente);
            // Moved out first, so the pointer is empty if the confirmation raises.
            const std::unique_ptr<TransacaoEmLote> postagem = std::move(postagem_);
            postagem->recebeConfirmacao();
        });
    // Rolls back what did not commit before an item posts on its own.
    postagem_.reset();
    for (ItemVenda& item : itens_) {
        // When the batch did not commit, each posted item posts on its own; `volta` runs for every
        // item either way.
        if (item.postar && !postados) item.posta(ambiente, vendaCentral_);
        item.volta(ambiente);
    }
}

void ItensVendaNova::gravaUmAUm(const AmbienteImportacao& ambiente) {
    for (ItemVenda& item : itens_)
        item.grava(ambiente, vendaCentral_);
}

} // namespace qv
