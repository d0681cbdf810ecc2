#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace qv {

struct AmbienteImportacao;

// The sales of the connected terminal not yet delivered (whatever the
// terminal's own caixa.codvenda holds, a NULL excluding none).
QString sqlVendasAImportar();

// Copies every such sale with its children and stock. A sale is flagged on
// the terminal only when all of its steps succeeded; a sale whose own row
// fails is logged under "RecebeVendasCaixa:<numerocaixa> Cod.Venda: ..." and
// the next sale goes on. Either way it is delivered again next cycle. The
// flags go in groups of sales; a sale delivered and left unflagged when the
// program ends is delivered again, which its match keys and stock flags make
// exact. A stop request ends the pass before the next sale, never inside
// one. Returns the sales found and left unflagged, none when they could not
// be selected.
std::optional<long long> RecebeVendasCaixa(const AmbienteImportacao& ambiente);

// Sets sincronizado on the terminal sales delivered whole, all in one wait
// for the server, each on its own; each failure is logged under
// "VendaSincronizada". Returns how many were set, and empties `vendas`.
long long VendaSincronizada(const AmbienteImportacao& ambiente, std::vector<long long>& vendas);

} // namespace qv
