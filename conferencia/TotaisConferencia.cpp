/*
 * A kept day counts as a difference when any of its figures has terminal and central totals apart.
 */
#include "conferencia/TotaisConferencia.h"

#include <algorithm>

namespace qv {

bool DiaConferido::difere() const {
    return std::any_of(figuras.begin(), figuras.end(),
                       [](const FiguraConferida& f) { return f.difere(); });
}

} // namespace qv
