#pragma once

#include <QStringList>

namespace qv {

struct ResultadoCadastros;

// The lines of the master-data report: one per table that differs, waits or
// could not be read (and what was repaired), one summary per terminal, one
// for the store.
QStringList relatorioCadastros(const ResultadoCadastros& resultado);

} // namespace qv
