#pragma once

#include <QVariant>
#include <memory>
#include <vector>

namespace qv {

namespace db {
class RowEditor;
} // namespace db

struct AmbienteImportacao;
struct LeituraVenda;
class TransacaoEmLote;

// Central rows to append, in the order they are written.
using LinhasNovas = std::vector<std::unique_ptr<db::RowEditor>>;

// For a sale appended in this delivery: its fiscal receipt, XML documents,
// payments and the payments' receivables, cheques and cash-book entries,
// prepared for the caller's transaction (the payments' keys are drawn ahead
// so their children go in the same batch; the terminal is read for those
// children, nothing central is written). A row that cannot be copied raises,
// unreported: the caller then runs the steps one by one, which report it.
LinhasNovas preparaFilhosVendaNova(const AmbienteImportacao& ambiente, long long vendaCentral,
                                   const QVariant& movimentoCentral, const LeituraVenda& lido);
// Queues their INSERTs.
void enfileira(TransacaoEmLote& transacao, const LinhasNovas& linhas);

} // namespace qv
