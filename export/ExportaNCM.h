#pragma once

#include "export/ParametrosTabela.h"

namespace qv {

// The NCM table has no change log: the terminal's copy is replaced, in one
// terminal transaction, when its row count or its content differs from the
// central table's. Failures are logged under "ExportaNCM".
void ExportaNCM(EstadoExportacao& estado, const ParametrosTabela& tabela);

// Row count and a checksum of the loaded columns, the same statement on
// both sides.
QString sqlComparacaoNCM();

} // namespace qv
