/*
 * Queues stock statements on a shared batched transaction: debita and credita move a product's
 * main or secondary quantity, and doItem adds a statement about the item by its sequencia.
 */
#include "import/MovimentoEstoque.h"

namespace qv {

namespace {

// Relative updates: the quantity changes from the row's value when the statement runs, not from a
// value read earlier.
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

db::Params produto(long long codproduto, double quantidade) {
    return {{QStringLiteral("quantidade"), quantidade}, {QStringLiteral("codproduto"), codproduto}};
}

} // namespace

void MovimentoEstoque::debita(long long codproduto, double quantidade, bool secundario) {
    transacao_.adiciona(secundario ? kQBaixaEstoqueSecundario : kQBaixaEstoque,
                        produto(codproduto, quantidade));
}

void MovimentoEstoque::credita(long long codproduto, double quantidade, bool secundario) {
    transacao_.adiciona(secundario ? kQVoltaEstoqueSecundario : kQVoltaEstoque,
                        produto(codproduto, quantidade));
}

int MovimentoEstoque::doItem(const QString& sql) {
    // Without an item nothing is queued, and -1 tells the caller there is no result to look up.
    if (!temItem()) return -1;
    return transacao_.adiciona(sql, {{QStringLiteral("sequencia"), sequencia_}});
}

} // namespace qv
