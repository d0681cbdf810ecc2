/*
 * Handles the items of a sale appended in this delivery in stages, so their central and stock work
 * can be batched. le prepares every item and sends the stock reads for the items to be posted.
 * verifica collects those reads and prepares the postings. enfileira and recebe place the item
 * INSERTs in a caller's transaction and map its results back. enviaPostagem and concluiPostagem
 * send one stock transaction and then await it, falling back to per-item posting. A false result
 * tells the caller to take the one-by-one path.
 */
#include "import/ItensVendaNova.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/TentativaEmLote.h"
#include "import/TransacaoEmLote.h"

#include <QSet>

namespace qv {

namespace {

// False when two posted items involve a common product (for example, two items both touching
// product 7); verifica then refuses the batch.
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
    // Resets the previous state, so le can run again on the same object.
    vendaCentral_ = vendaCentral;
    itens_.clear();
    leituras_.reset();
    try {
        std::vector<long long> produtos;
        for (int i = 0; i < itens.linhas(); ++i) {
            ItemVenda& item = itens_.emplace_back(ambiente.central, itens, i);
            // vendaNova true skips the central lookup, and avisaColuna false leaves reporting to
            // the one-by-one path.
            item.prepara(ambiente, vendaCentral, true, false);
            if (item.postar) produtos.push_back(item.codproduto());
        }
        // The reads are sent now and received in verifica, one per posted item in item order.
        leituras_ = LeiturasEstoquePendentes::envia(
            ambiente.estoque, ambiente.configuracaoEstoque(), std::move(produtos));
    } catch (const db::ConnectionError&) {
        // A lost connection is raised instead of being turned into a fallback.
        throw;
    } catch (const std::exception&) {
        // One by one, the failing item reports itself.
        return false;
    }
    return true;
}

bool ItensVendaNova::verifica(const AmbienteImportacao& ambiente) {
    // There is nothing to collect when le failed or verifica already took the reads.
    if (!leituras_) return false;
    try {
        std::vector<LeituraEstoque> leituras = leituras_->recebe();
        leituras_.reset();
        auto leitura = leituras.begin();
        // Hands out the readings in item order, one per posted item, matching the order the
        // products were sent in.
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
    // Records each INSERT's position in the transaction, which recebe uses to find its result.
    posicoes_.clear();
    for (ItemVenda& item : itens_) {
        const db::RowEditor::Comando c = item.alvo.insercao();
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
    postagem_ = std::make_unique<TransacaoEmLote>(ambiente.estoque);
    const bool enviada = tentativaEmLote(ambiente.estoque, [&] {
        for (ItemVenda& item : itens_)
            if (item.postar) item.enfileiraPostagem(ambiente, *postagem_, vendaCentral_);
        // The commit is sent without waiting for its answer; concluiPostagem collects that answer.
        postagem_->confirmaSemEsperar();
    });
    // When the send fails no transaction is kept, so concluiPostagem posts each item on its own.
    if (!enviada) postagem_.reset();
    return enviada;
}

void ItensVendaNova::concluiPostagem(const AmbienteImportacao& ambiente) {
    // Taking ownership empties postagem_, so a second call finds no transaction and posts item by
    // item.
    std::unique_ptr<TransacaoEmLote> postagem = std::move(postagem_);
    const bool postados =
        postagem && tentativaEmLote(ambiente.estoque, [&] { postagem->recebeConfirmacao(); });
    // Rolls back what did not commit before an item posts on its own.
    postagem.reset();
    // Every item's reversal runs after its posting, whether that posting was batched or not.
    for (ItemVenda& item : itens_) {
        if (item.postar && !postados) item.posta(ambiente, vendaCentral_);
        item.volta(ambiente);
    }
}

void ItensVendaNova::gravaUmAUm(const AmbienteImportacao& ambiente) {
    // Each item posts on its own here, with no batched stock transaction.
    for (ItemVenda& item : itens_)
        item.grava(ambiente, vendaCentral_);
}

} // namespace qv
