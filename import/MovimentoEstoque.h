#pragma once

#include "import/TransacaoEmLote.h"

#include <QString>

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

} // namespace qv
