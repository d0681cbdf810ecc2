#pragma once

#include "export/AmbienteExportacao.h"
#include "export/Versoes.h"

namespace qv {

// The central maxima of a cycle. When a transaction that was open as they
// were read might still add entries below them, they are not firm: the passes
// run but no version advances in this cycle.
struct MaximosCentrais {
    VetorVersoes valores;
    bool firmes = true;
};

// One terminal's export under way: its surroundings, its held versions and
// the cycle's maxima.
struct EstadoExportacao {
    AmbienteExportacao& ambiente;
    VetorVersoes& versoes;
    const MaximosCentrais& maximos;
};

} // namespace qv
