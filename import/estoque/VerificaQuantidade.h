#pragma once

namespace qv {

struct AmbienteImportacao;
struct LeituraEstoque;

// The stock check of one item: whether the stock covers it, and for a
// product that takes its stock from an origin product, which product and how
// much to debit instead (both 0 when the product itself is debited).
struct VerificacaoQuantidade {
    bool resposta = false;
    double quantidadeOrigem = 0;
    long long produtoOrigem = 0;
};

// Judged on what `leitura` read of the product, on the stock connection. A quantity above the
// product's maximum is written to the log under "VerificaQuantidade" instead of asked: the answer
// would not change what the import writes, and nobody may be waited for
// inside a cycle.
VerificacaoQuantidade VerificaQuantidade(const AmbienteImportacao& ambiente,
                                         const LeituraEstoque& leitura, long long codproduto,
                                         double quantidade);

} // namespace qv
