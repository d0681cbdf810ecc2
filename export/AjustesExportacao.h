#pragma once

namespace qv {

// The export cycle's timing. The waits keep these values in the program;
// tests shorten them.
struct AjustesExportacao {
    int esperaInicialMs = 1000; // before the cycle starts
    int esperaVersoesMs = 500;  // before and after saving a terminal's versions
    // How long the cycle waits for transactions that were open when the
    // central maxima were read, before it goes on without advancing versions.
    int limiteTransacoesAbertasMs = 15000;
};

} // namespace qv
