#pragma once

#include "export/AmbienteExportacao.h"
#include "export/Versoes.h"

#include <array>
#include <cstddef>

namespace qv {

// The central maxima of a cycle. A version whose change log a transaction
// open as they were read may still add entries to is pending: its table is
// sent but its version does not advance in this cycle.
struct MaximosCentrais {
    VetorVersoes valores;
    std::array<bool, kQuantidadeVersoes> pendentes{};

    bool firme(Versao v) const { return !pendentes[std::size_t(v)]; }
};

// One terminal's export under way: its surroundings, its held versions and
// the cycle's maxima.
struct EstadoExportacao {
    AmbienteExportacao& ambiente;
    VetorVersoes& versoes;
    const MaximosCentrais& maximos;
};

} // namespace qv
