#pragma once

#include <QVariant>

namespace qv {

struct AmbienteImportacao;

// Copies the sale's payments under the central sale and session keys, each
// followed by its receivables, cheques and cash-book entries. Each step logs
// its own failure under its context and the next step runs; false when any
// of them failed.
// `vendaNova`: the sale was appended in this delivery, so nothing is looked
// up; the same for the children of a payment appended (`pgtoNovo`).
bool RecebePgto(const AmbienteImportacao& ambiente, long long vendaCentral, const QVariant& movimentoCentral,
                long long vendaTerminal, bool vendaNova = false);

bool RecebeContaReceber(const AmbienteImportacao& ambiente, long long vendaCentral, const QVariant& movimentoCentral,
                        const QVariant& pgtoTerminal, long long pgtoCentral, bool pgtoNovo = false);
bool RecebeCheque(const AmbienteImportacao& ambiente, long long vendaCentral, long long pgtoCentral,
                  const QVariant& pgtoTerminal, bool pgtoNovo = false);
// A cash-book entry takes a key of the central sequence: the terminal's own
// key would collide with another terminal's entries.
bool RecebeLivroCaixa(const AmbienteImportacao& ambiente, long long pgtoCentral, const QVariant& pgtoTerminal,
                      bool pgtoNovo = false);

} // namespace qv
