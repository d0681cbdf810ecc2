#pragma once

#include "export/Versoes.h"

namespace qv {

struct AmbienteExportacao;

// Copies the versions a terminal has just saved into that terminal's row of
// the central caixa table, with the central server's time in
// ultimaatualizacao. The change-log purge reads them there: the version
// columns of a register belong to its own database, so the central ones are
// free, and the caixa trigger does not log them. A failure is logged under
// "RegistraVersoes" and only keeps the purge at the older record.
void registraVersoesCentrais(const AmbienteExportacao& ambiente, const VetorVersoes& versoes);

} // namespace qv
