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

// How the batched copy of a new sale's children ended.
enum class FilhosEmLote {
    Gravados,    // all of them written and committed
    NadaGravado, // nothing of them is in the central database
    Incerto,     // the connection fell while the commit was on its way
};

// For a sale appended in this delivery: its fiscal receipt, XML documents,
// payments and the payments' receivables, cheques and cash-book entries are
// written in one batch and one transaction (the payments' keys are drawn
// ahead), instead of one wait for the server per row. Nothing is
// logged or shown here: unless they were written, the caller runs the steps
// one by one, which find the failing one and report it under its own context
// (looking every row up first when the outcome is uncertain).
FilhosEmLote recebeFilhosVendaNova(const AmbienteImportacao& ambiente, long long vendaCentral,
                                   const QVariant& movimentoCentral, const LeituraVenda& lido);

// Central rows to append, in the order they are written.
using LinhasNovas = std::vector<std::unique_ptr<db::RowEditor>>;

// The same rows prepared for a caller's transaction (the terminal is read
// for the payments' children; nothing central is written). A row that
// cannot be copied raises, unreported.
LinhasNovas preparaFilhosVendaNova(const AmbienteImportacao& ambiente, long long vendaCentral,
                                   const QVariant& movimentoCentral, const LeituraVenda& lido);
// Queues their INSERTs.
void enfileira(TransacaoEmLote& transacao, const LinhasNovas& linhas);

} // namespace qv
