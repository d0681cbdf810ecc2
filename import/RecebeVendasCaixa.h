#pragma once

#include <QString>
#include <functional>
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
// The central transactions the server refused for another writer and that
// ran again are counted in ambiente.lidos and, at the pass's end, given to
// ambiente.estado.
std::optional<long long> RecebeVendasCaixa(const AmbienteImportacao& ambiente);

// Sets the terminal sale's sincronizado without waiting for the terminal:
// the answer is read before the terminal's next use, and `marcada` runs if
// the flag holds; a failure is logged under "VendaSincronizada".
void VendaSincronizada(const AmbienteImportacao& ambiente, long long vendaTerminal,
                       const std::function<void()>& marcada);

} // namespace qv
