#pragma once

#include "import/ChavesReservadas.h"
#include "import/CodMovimento.h"
#include "import/estoque/ConfiguracaoEstoque.h"

#include <QHash>
#include <QString>
#include <optional>

namespace qv {

// What one terminal's pass has read once and need not read again: the
// store's stock settings, and the central copies of the sessions its sales
// belong to (the closed ones are copied again by the session step itself);
// and what it counted on the way.
struct LidosNaPassagem {
    std::optional<ConfiguracaoEstoque> configuracao;
    QHash<QString, MovimentoCentral> movimentos; // by the terminal's session key
    // Keys drawn ahead for the production records (a composite's posting
    // needs no wait for its record's key), for new sales and for their
    // payments (the rows that refer to them go in the same batch).
    ChavesReservadas producao{QStringLiteral("producao"), QStringLiteral("codproducao")};
    ChavesReservadas pagamentos{QStringLiteral("pgtomovimentoecf"),
                                QStringLiteral("codpgtomovimentoecf")};
    ChavesReservadas vendas{QStringLiteral("venda"), QStringLiteral("codvenda")};
    // Transactions the server refused for another writer (a deadlock, a
    // serialization failure) and that ran again.
    int transacoesRepetidas = 0;
};

} // namespace qv
