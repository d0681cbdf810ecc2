#pragma once

#include <QString>
#include <QVariant>

namespace qv {

struct AmbienteImportacao;

// Copies the connected terminal's closed, not yet exported cash sessions with
// their supplies and withdrawals, and flags each session that arrived whole.
// A session whose copy failed keeps its flag and is copied again next cycle;
// its supplies and withdrawals wait for it. A failure in the loop is logged
// under "RecebeMovimento" and leaves the remaining sessions for next cycle.
// A stop request ends it before the next session; the result is then false.
bool RecebeMovimento(const AmbienteImportacao& ambiente);

// The terminal's statement of the sessions waiting for RecebeMovimento.
QString sqlSessoesAImportar();

// Sets the terminal session's exportado; a failure is logged under
// "MovimentoSincronizado".
bool MovimentoSincronizado(const AmbienteImportacao& ambiente, const QVariant& chaveTerminal);

} // namespace qv
