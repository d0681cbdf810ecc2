#pragma once

namespace qv {

struct AmbienteImportacao;
struct LeituraEstoque;
class TransacaoEmLote;

// The central stock posting of one sale item, on the stock connection, in
// one transaction: the production record of a composite with every
// component's debit, or the debit of the origin product or of the product
// itself, and the item's flags. A stop anywhere leaves none of it. The
// origin product's stock column follows the sold product's flag. Works on
// what `leitura` read of the product. The products' rows are taken in the
// order of their keys first, and a transaction refused for another writer
// runs again. Returns the production record made (0 for none).
long long BaixaEstoque(const AmbienteImportacao& ambiente, const LeituraEstoque& leitura,
                       long long codproduto, long long codbaixar, long long codvenda,
                       long long sequencia, double quantidadeOrigem, double quantidade);

} // namespace qv

namespace qv {

// The same posting queued in the caller's transaction on the stock
// connection, which posts several items at once; nothing is sent.
long long enfileiraBaixaEstoque(const AmbienteImportacao& ambiente, TransacaoEmLote& transacao,
                                const LeituraEstoque& leitura, long long codproduto,
                                long long codbaixar, long long codvenda, long long sequencia,
                                double quantidadeOrigem, double quantidade);

} // namespace qv
