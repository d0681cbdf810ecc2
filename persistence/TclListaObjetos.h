#pragma once

#include "persistence/TclEntidade.h"

#include <QtGlobal>

namespace qv {

// A list that owns entities of one class: the target of a JSON array.
class TclListaObjetos {
public:
    virtual ~TclListaObjetos() = default;

    // Creates an item of the list's element class and adds it at the end.
    virtual TclEntidade& NovoItem() = 0;
    virtual qsizetype Count() const = 0;
    virtual const TclEntidade& Item(qsizetype indice) const = 0;

protected:
    TclListaObjetos() = default;
    TclListaObjetos(const TclListaObjetos&) = default;
    TclListaObjetos& operator=(const TclListaObjetos&) = default;
};

} // namespace qv
