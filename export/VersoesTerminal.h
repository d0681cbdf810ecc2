#pragma once

#include "export/Versoes.h"

#include <QString>

namespace qv {

struct AmbienteExportacao;

// The terminal's version vector in its own caixa row, with :codcaixa.
QString sqlVersoesTerminal();

// Reads the held versions from the terminal's own caixa row: all -1 when it
// has none, a NULL version as 0. False after a failure, logged under
// "CarregaVersoes": the versions are then not to be used.
bool CarregaVersoes(const AmbienteExportacao& ambiente, VetorVersoes& versoes);

// Writes the 24 held versions and the local time into the terminal's own
// caixa row, between two waits. Without that row nothing is written (the
// next cycle's full reload of caixa creates it). A failure is logged under
// "SalvaVersoes". True when the terminal now holds these versions.
bool SalvaVersoes(const AmbienteExportacao& ambiente, const VetorVersoes& versoes, int esperaMs);

} // namespace qv
