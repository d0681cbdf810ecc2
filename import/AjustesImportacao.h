#pragma once

#include "db/Connection.h"

namespace qv {

// What the import cycle may be told besides its data modules.
struct AjustesImportacao {
    // The pause at the start of a cycle, with the window kept alive.
    int esperaInicialMs = 1000;
    // The stock connection's error event to put back when the cycle ends;
    // inside the cycle its failures are logged and shown without waiting.
    // Empty: the cycle's own event stays in place.
    db::Connection::TratadorErro eventoEstoqueForaDoCiclo;
};

} // namespace qv
