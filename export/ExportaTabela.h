#pragma once

#include "export/ParametrosTabela.h"

namespace qv {

// The frame every exporter runs: skip a table whose held version has reached
// the central maximum; otherwise show its status, run the full reload (held
// version -1, and always for the single-row and replaced tables) or the
// incremental pass, and advance the held version to the maximum only when
// every row or entry succeeded and the maxima are firm. A failure is logged
// under the table's name and leaves every held version as it was; it never
// stops the tables after it.
void exportaTabela(EstadoExportacao& estado, const ParametrosTabela& tabela);

} // namespace qv
