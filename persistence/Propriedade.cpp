/*
 * Checks a property's attributes for a marker; only Marcador alternatives are compared.
 */
#include "persistence/Propriedade.h"

namespace qv {

bool Propriedade::possui(Marcador marcador) const {
    for (const Atributo& a : atributos_) {
        if (const Marcador* m = std::get_if<Marcador>(&a); m != nullptr && *m == marcador)
            return true;
    }
    return false;
}

} // namespace qv
