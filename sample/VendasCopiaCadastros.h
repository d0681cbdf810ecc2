/*
 * Declares the free function behind VendasTerminalExemplo::copiaCadastros, which takes central and
 * terminal connections and a codcaixa.
 */
#pragma once

#include <QtGlobal>

namespace qv::db {
class Connection;
}

namespace qv::sample::vendas {

// See VendasTerminalExemplo::copiaCadastros.
long long copiaCadastros(db::Connection& central, db::Connection& terminal, qint64 codcaixa);

} // namespace qv::sample::vendas
