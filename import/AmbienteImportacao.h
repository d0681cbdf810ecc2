#pragma once

#include "import/LidosNaPassagem.h"
#include "visita/AmbienteCaixa.h"

namespace qv {

// What one terminal's import works with: the terminal's context, the second
// central connection for the stock and the removal of payments, and what
// the pass has read so far.
struct AmbienteImportacao : AmbienteCaixa {
    db::Connection& estoque;

    // Filled as the pass goes on; a new ambiente starts empty.
    mutable LidosNaPassagem lidos = {};

    // The store's stock settings, read once per pass.
    const ConfiguracaoEstoque& configuracaoEstoque() const;
};

} // namespace qv
