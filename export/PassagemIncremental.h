#pragma once

#include "export/ParametrosTabela.h"

#include <vector>

namespace qv {

struct ResultadoPassagem {
    long long entradas = 0; // read from the change log
    bool completo = true;   // every one of them succeeded
};

// Applies the change-log entries above the held version `versao`: each key
// written from its central row, or deleted when it was deleted or the central
// table no longer has it. A failing entry is logged with its key and the pass
// goes on. A stop request ends the pass between two entries, incomplete.
ResultadoPassagem passagemIncremental(EstadoExportacao& estado, const ParametrosTabela& tabela,
                                      long long versao);

struct EntradaLog {
    long long codigo = 0;
    bool deletado = false;
};
// The same for entries from elsewhere, in the order given.
ResultadoPassagem aplicaEntradas(EstadoExportacao& estado, const ParametrosTabela& tabela,
                                 const std::vector<EntradaLog>& entradas);

} // namespace qv
