#pragma once

#include <QString>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

struct AmbienteImportacao;
struct LidoNoTerminal;

// The statuses of a fiscal receipt that count as cancelled or voided,
// compared exactly.
bool statusCancelado(const QString& status);

// Copies the sale's first fiscal receipt (`lido`, by the terminal's key) under the
// central sale key; when the central receipt turns cancelled or voided with
// it, first removes what hangs on the sale's central payments. False when a
// failure, logged under "RecebeNFCE", stopped it.
// A sale appended in this delivery (`vendaNova`) has nothing central to find
// or remove yet.
bool RecebeNFCE(const AmbienteImportacao& ambiente, long long vendaCentral,
                const LidoNoTerminal& lido, bool vendaNova = false);

// The central copy of the sale's first fiscal receipt (of `nfce`), ready to
// apply; the arguments of preparaImportado. `statusAnterior` receives the
// status the central receipt had before the copy (empty for a new one).
void preparaNFCE(const AmbienteImportacao& ambiente, db::RowEditor& alvo, long long vendaCentral,
                 const db::Result& nfce, bool vendaNova, bool avisaColuna = true,
                 QString* statusAnterior = nullptr);
// Removes the cash-book entries, receivables and cheques of every payment of
// the central sale that is not cancelled, and sets their exchange vouchers
// back to "Não Utilizado". Raises on failure; a failed cash-book deletion is
// logged and the removal goes on.
void ApagaPagamentosVenda(const AmbienteImportacao& ambiente, long long vendaCentral);

} // namespace qv
