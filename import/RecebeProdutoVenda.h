#pragma once

namespace qv {

struct AmbienteImportacao;
struct LidoNoTerminal;

// Copies the sale's items (`lido`) under the central sale key, posts the central
// stock of each item the terminal debited and not yet posted centrally, and
// gives back the stock of each item the terminal gave back. A failure,
// logged under "RecebeProdutoVenda", skips the remaining items of the sale
// and the result is false.
// `vendaNova`: the sale was appended in this delivery, so nothing is looked
// up, and its items are tried together first unless `juntos` is false.
bool RecebeProdutoVenda(const AmbienteImportacao& ambiente, long long vendaCentral,
                        const LidoNoTerminal& lido, bool vendaNova = false, bool juntos = true);

} // namespace qv
