#pragma once

#include <QStringList>

namespace qv {

// Columns of caixa that belong to the terminal: never written by the export.
// The versions, the screen layout and the PIN pad port (27 names).
const QStringList& exclusoesCaixa();
// Left alone on an incremental pass as well: the register's working state,
// open day and contingency (15 names).
const QStringList& exclusoesCaixaIncremental();

} // namespace qv
