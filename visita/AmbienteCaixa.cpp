/*
 * Reports whether the terminal connection is up, for terminalPerdido.
 */
#include "visita/AmbienteCaixa.h"

#include "db/Connection.h"

namespace qv {

bool AmbienteCaixa::conectado() const {
    return terminal.conectado();
}

} // namespace qv
