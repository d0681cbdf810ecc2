#pragma once

namespace qv {

class RegistroEntidade;
class TclEntidade;

// The declarations of all entity classes, each built once, on first use, and
// kept until the program ends. One lock, held for a single lookup or
// insertion; the declaration itself is built outside it.
class CatalogoRegistros {
public:
    static const RegistroEntidade& de(const TclEntidade& entidade);
};

} // namespace qv
