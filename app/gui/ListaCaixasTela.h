#pragma once

#include "connections/TListaCaixa.h"

#include <QMetaType>

#include <vector>

namespace qv {

// A copy of the terminal list and its cursor, handed from the cycles' thread
// to the window, which never reads the list the cycles walk.
struct ListaCaixasTela {
    std::vector<TRegistroCaixa> registros;
    size_t posicao = 0;
    // Rows being worked on side by side; empty on a walk one by one.
    std::vector<size_t> emCurso;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::ListaCaixasTela)
