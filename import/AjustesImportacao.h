#pragma once

#include "db/Connection.h"

#include <atomic>

namespace qv {

class CaixasMudos;
class EstadoCaixas;

// What the import cycle may be told besides its data modules.
struct AjustesImportacao {
    // The pause at the start of a cycle, with the window kept alive.
    int esperaInicialMs = 1000;
    // The stock connection's error event to put back when the cycle ends;
    // inside the cycle its failures are logged and shown without waiting.
    // Empty: the event the connection had before the cycle goes back.
    db::Connection::TratadorErro eventoEstoqueForaDoCiclo;
    // Where each terminal's outcome is recorded for the window; may be null.
    EstadoCaixas* estado = nullptr;
    // Set by another thread to end the cycle at its next safe point (between
    // sales and sessions, and between terminals), with nothing half-applied;
    // may be null.
    const std::atomic<bool>* interrompe = nullptr;
    // The run's terminals that did not answer; may be null.
    CaixasMudos* mudos = nullptr;
};

} // namespace qv
