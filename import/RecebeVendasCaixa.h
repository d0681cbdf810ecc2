#pragma once

#include <QString>
#include <optional>

namespace qv {

struct AmbienteImportacao;

// The sales of the connected terminal not yet delivered (whatever the
// terminal's own caixa.codvenda holds, a NULL excluding none).
QString sqlVendasAImportar();

// Copies every such sale with its children and stock. A sale is flagged on
// the terminal only when all of its steps succeeded; a sale whose own row
// fails is logged under "RecebeVendasCaixa:<numerocaixa> Cod.Venda: ..." and
// the next sale goes on. Either way it is delivered again next cycle. A stop
// request ends the pass before the next sale, never inside one. Returns the
// sales found and left unflagged, none when they could not be selected.
std::optional<long long> RecebeVendasCaixa(const AmbienteImportacao& ambiente);

// Sets the terminal sale's sincronizado; a failure is logged under
// "VendaSincronizada".
bool VendaSincronizada(const AmbienteImportacao& ambiente, long long vendaTerminal);

} // namespace qv
