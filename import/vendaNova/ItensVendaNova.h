#pragma once

#include "import/ItemVenda.h"

#include <deque>
#include <memory>
#include <vector>

namespace qv {

namespace db {
class Result;
} // namespace db

struct AmbienteImportacao;
class TransacaoEmLote;

// The items of a sale appended in this delivery, written together: the
// stock of every product read in one wait, every item appended in the
// caller's central transaction, and once that committed every posting in
// one transaction on the stock connection. What the server refuses is done
// again item by item, in the order and with the reports of one item after
// the other; a batched attempt reports nothing itself.
class ItensVendaNova {
public:
    // Copies up to the stock checks, in two halves so that the caller can
    // wait on another server while the stock is read: `le` copies the rows
    // and sends the stock reads, `verifica` takes the answers and checks
    // (which may log). False, with nothing written or reported, when the
    // items are to go one by one: a row that cannot be copied, a failed
    // read, or two items touching one product (each item's check must see
    // what the postings of the items before it left).
    bool le(const AmbienteImportacao& ambiente, const db::Result& itens, long long vendaCentral);
    bool verifica(const AmbienteImportacao& ambiente);
    bool prepara(const AmbienteImportacao& ambiente, const db::Result& itens,
                 long long vendaCentral) {
        return le(ambiente, itens, vendaCentral) && verifica(ambiente);
    }
    void enfileira(TransacaoEmLote& transacao);
    // The rows the queued INSERTs returned, from the transaction's results.
    void recebe(const std::vector<db::Result>& resultados);
    // After the commit: the postings, then the reversals the terminal made.
    // The first failure raises.
    void posta(const AmbienteImportacao& ambiente);
    // posta in two halves, so the stock server works while the caller goes
    // on: the postings' transaction sent without waiting (true), or nothing
    // sent (false, the server refused to take it) and concluiPostagem posts
    // item by item. Until concluiPostagem nothing else may use the stock
    // connection. A transaction refused for another writer is sent again
    // (and counted) before the items go one by one.
    bool enviaPostagem(const AmbienteImportacao& ambiente);
    void concluiPostagem(const AmbienteImportacao& ambiente);
    // When the transaction was refused: each item copied, posted and given
    // back in turn. The first failure raises.
    void gravaUmAUm(const AmbienteImportacao& ambiente);

private:
    // The postings' transaction, its rows taken first, sent without waiting.
    void enviaTransacao(const AmbienteImportacao& ambiente);

    std::deque<ItemVenda> itens_;
    std::vector<int> posicoes_;
    long long vendaCentral_ = 0;
    std::shared_ptr<LeiturasEstoquePendentes> leituras_;
    std::unique_ptr<TransacaoEmLote> postagem_;
};

} // namespace qv
