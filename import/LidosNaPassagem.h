#pragma once

#include "import/ChavesReservadas.h"
#include "import/CodMovimento.h"
#include "import/ConfiguracaoEstoque.h"

#include <QHash>
#include <QString>
#include <optional>

namespace qv {

// What one terminal's pass has read once and need not read again: the
// store's stock settings, and the central copies of the sessions its sales
// belong to (the closed ones are copied again by the session step itself).
struct LidosNaPassagem {
    std::optional<ConfiguracaoEstoque> configuracao;
    QHash<QString, MovimentoCentral> movimentos; // by the terminal's session key
    // Keys drawn ahead for the production records (a composite's posting
    // needs no wait for its record's key) and for the payments of a new sale
    // (their children go with them).
    ChavesReservadas producao{QStringLiteral("producao"), QStringLiteral("codproducao")};
    ChavesReservadas pagamentos{QStringLiteral("pgtomovimentoecf"), QStringLiteral("codpgtomovimentoecf")};
};

} // namespace qv
