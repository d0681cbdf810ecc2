#pragma once

#include "import/TransacaoEmLote.h"

#include <QString>
#include <vector>

namespace qv {

// What a stock posting and its reversal share: a batched transaction on
// the stock connection (the caller's, which may hold other items), the main or secondary stock of a
// product moved by a quantity, and the statements about the item itself, which an operation without
// an item (`sequencia` 0 or less) leaves out.
class MovimentoEstoque {
public:
    MovimentoEstoque(TransacaoEmLote& transacao, long long sequencia)
        : transacao_(transacao), sequencia_(sequencia) {}

    void debita(long long codproduto, double quantidade, bool secundario);
    void credita(long long codproduto, double quantidade, bool secundario);
    // A statement on the item, with `:sequencia`; its position in the next
    // results, or -1 when there is no item.
    int doItem(const QString& sql);

    bool temItem() const { return sequencia_ > 0; }
    long long sequencia() const { return sequencia_; }
    TransacaoEmLote& transacao() { return transacao_; }

private:
    TransacaoEmLote& transacao_;
    long long sequencia_;
};

// Takes the rows of the products a transaction is about to move, in one
// statement and in the order of their keys, before it moves any: two
// transactions moving the same products (two terminals' sales, items in any
// order) then wait for each other instead of deadlocking. A product listed
// twice or not moved after all does no harm; fewer than two need no step.
void travaProdutos(TransacaoEmLote& transacao, std::vector<long long> codprodutos);

} // namespace qv
