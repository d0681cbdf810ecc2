#pragma once

#include "import/TransacaoEmLote.h"

#include <QString>

namespace qv {

namespace db {
class Connection;
} // namespace db

// What a stock posting and its reversal share: one batched transaction on
// the stock connection, the main or secondary stock of a product moved by a
// quantity, and the statements about the item itself, which an operation
// without an item (`sequencia` 0 or less) leaves out.
class MovimentoEstoque {
public:
    MovimentoEstoque(db::Connection& estoque, long long sequencia) : transacao_(estoque), sequencia_(sequencia) {}

    void debita(long long codproduto, double quantidade, bool secundario);
    void credita(long long codproduto, double quantidade, bool secundario);
    // A statement on the item, with `:sequencia`; its position in the next
    // results, or -1 when there is no item.
    int doItem(const QString& sql);

    bool temItem() const { return sequencia_ > 0; }
    long long sequencia() const { return sequencia_; }
    TransacaoEmLote& transacao() { return transacao_; }

private:
    TransacaoEmLote transacao_;
    long long sequencia_;
};

} // namespace qv
