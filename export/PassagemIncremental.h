#pragma once

#include "export/ParametrosTabela.h"

namespace qv {

// Applies the change-log entries above the held version `versao`: each key
// written from its central row, or deleted when it was deleted or the central
// table no longer has it. A failing entry is logged with its key and the pass
// goes on; the result is true only when every entry succeeded.
bool passagemIncremental(EstadoExportacao& estado, const ParametrosTabela& tabela, long long versao);

} // namespace qv
