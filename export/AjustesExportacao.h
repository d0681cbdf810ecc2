#pragma once

#include <atomic>

namespace qv {

class CaixasMudos;
class EstadoCaixas;
class PurgaLogs;

// The export cycle's timing. The waits keep these values in the program;
// tests shorten them.
struct AjustesExportacao {
    int esperaInicialMs = 1000; // before the cycle starts
    int esperaVersoesMs = 500;  // before and after saving a terminal's versions
    // How long the cycle waits for transactions that were open when the
    // central maxima were read, before it goes on without advancing versions.
    int limiteTransacoesAbertasMs = 15000;
    // Where each terminal's outcome is recorded for the window; may be null.
    EstadoCaixas* estado = nullptr;
    // Set by another thread to end the cycle at its next safe point (between
    // rows, tables and terminals), with nothing half-applied; may be null.
    const std::atomic<bool>* interrompe = nullptr;
    // The run's terminals that did not answer; may be null.
    CaixasMudos* mudos = nullptr;
    // Run at the end of a cycle that was not stopped; null: no purge.
    PurgaLogs* purga = nullptr;
};

} // namespace qv
