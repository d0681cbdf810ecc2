#pragma once

#include "import/CodMovimento.h"
#include "import/ConfiguracaoEstoque.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

// What one terminal's pass has read once and need not read again: the
// store's stock settings, and the central copies of the sessions its sales
// belong to (the closed ones are copied again by the session step itself).
struct LidosNaPassagem {
    std::optional<ConfiguracaoEstoque> configuracao;
    QHash<QString, MovimentoCentral> movimentos; // by the terminal's session key
    // Keys drawn ahead from the production records' sequence, the next one
    // last, so a composite's posting needs no wait for its record's key;
    // and how many times the reserve was filled (each fill draws more).
    std::vector<long long> chavesProducao;
    int reservasProducao = 0;
};

} // namespace qv
