#pragma once

#include "export/ParametrosTabela.h"

namespace qv {

namespace db {
class Result;
} // namespace db

// Every row of the table's central source, whole.
db::Result abreCentralInteira(EstadoExportacao& estado, const ParametrosTabela& tabela);

// Upserts each central row on the terminal by its key, with the progress bar.
// A failing row is logged with its key and the others still go, and the
// result is false; with `paraNaPrimeiraFalha` (inside a transaction, which a
// failure has spoilt anyway) the first failure raises instead. Outside a
// transaction a stop request ends the loop between two rows, incomplete.
bool gravaTodas(EstadoExportacao& estado, const ParametrosTabela& tabela, const db::Result& central,
                bool paraNaPrimeiraFalha);

// The table's full reload in its form. True when every row made it.
bool recargaCompleta(EstadoExportacao& estado, const ParametrosTabela& tabela);

} // namespace qv
