#pragma once

#include <QString>

namespace qv {

struct AmbienteExportacao;

// Loads every row of a central statement into the terminal table of that
// name in one COPY, columns matched by name: terminal columns the statement
// lacks take their defaults, statement columns the table lacks are left out.
// Does not empty the table. On failure logs "CopiaTabela" with
// "<tabela> - <error>" and raises the same error again. Returns the rows loaded.
long long CopiaTabela(const AmbienteExportacao& ambiente, const QString& tabela,
                      const QString& sqlCentral);

} // namespace qv
