/*
 * Queues stock updates and statements about an item into the caller's batched transaction, and
 * takes product row locks in key order. Debits and credits are relative updates of the main or
 * secondary column, so several queued on one product add up. The lock step has to be queued before
 * the moves it protects.
 */
#include "import/estoque/MovimentoEstoque.h"

#include <QStringList>
#include <algorithm>

namespace qv {

namespace {

const QString kQBaixaEstoque = QStringLiteral(
    "update produto set quantidade=quantidade-:quantidade where codproduto=:codproduto");
const QString kQBaixaEstoqueSecundario = QStringLiteral(
    "update produto set quantidadeestoquesecundario=quantidadeestoquesecundario-:quantidade where "
    "codproduto=:codproduto");
const QString kQVoltaEstoque = QStringLiteral(
    "update produto set quantidade=quantidade+:quantidade where codproduto=:codproduto");
const QString kQVoltaEstoqueSecundario = QStringLiteral(
    "update produto set quantidadeestoquesecundario=quantidadeestoquesecundario+:quantidade where "
    "codproduto=:codproduto");

// No stronger than the lock an UPDATE takes: a store's foreign key to
// produto checks its row with a lock this one lets through.
const QString kTravaProdutos =
    QStringLiteral("select codproduto from produto where codproduto = any(cast(:codprodutos as "
                   "bigint[])) order by codproduto for no key update");

// The names match the `:quantidade` and `:codproduto` of all four update statements.
db::Params produto(long long codproduto, double quantidade) {
    return {{QStringLiteral("quantidade"), quantidade}, {QStringLiteral("codproduto"), codproduto}};
}

} // namespace

void MovimentoEstoque::debita(long long codproduto, double quantidade, bool secundario) {
    // Nothing runs here; the update waits in the batch until the transaction is sent.
    transacao_.adiciona(secundario ? kQBaixaEstoqueSecundario : kQBaixaEstoque,
                        produto(codproduto, quantidade));
}

void MovimentoEstoque::credita(long long codproduto, double quantidade, bool secundario) {
    transacao_.adiciona(secundario ? kQVoltaEstoqueSecundario : kQVoltaEstoque,
                        produto(codproduto, quantidade));
}

void travaProdutos(TransacaoEmLote& transacao, std::vector<long long> codprodutos) {
    // Sorting and removing duplicates gives every transaction the same set in the same order. For
    // example, {9,3,9,5} becomes {3,5,9}.
    std::sort(codprodutos.begin(), codprodutos.end());
    codprodutos.erase(std::unique(codprodutos.begin(), codprodutos.end()), codprodutos.end());
    // A single distinct row has no second row to take in a conflicting order, and its own update
    // locks it anyway.
    if (codprodutos.size() < 2) return;
    QStringList lista;
    for (long long c : codprodutos)
        lista << QString::number(c);
    // The keys go as one array literal cast to bigint[], such as '{3,5,9}', so one statement locks
    // all rows, ordered by codproduto.
    transacao.adiciona(kTravaProdutos,
                       {{QStringLiteral("codprodutos"),
                         QLatin1Char('{') + lista.join(QLatin1Char(',')) + QLatin1Char('}')}});
}

int MovimentoEstoque::doItem(const QString& sql) {
    // Without an item nothing is queued, and -1 tells callers there is no result to read.
    if (!temItem()) return -1;
    return transacao_.adiciona(sql, {{QStringLiteral("sequencia"), sequencia_}});
}

} // namespace qv
