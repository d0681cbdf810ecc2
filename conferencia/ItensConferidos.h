#pragma once

#include <QString>

#include <vector>

namespace qv {

// Which terminal rows still wait to be delivered, by their keys: a central
// copy of such a row (a sale copied while one of its steps failed, a session
// copied while still open) is not counted as delivered.
enum class Pendentes { Nenhum, Vendas, Sessoes };

// One figure compared per day. Both statements are inner selects that the
// aggregate wraps:
// - on the terminal: dia, detalhe, entregue (bool), valor, codigo (the row's
//   own key) and chave (its match key as digits), one row per terminal row;
// - on the central database: dia, detalhe, valor, one row per central row
//   that came from the terminal :codcaixa and is not a copy of a row named in
//   :pendentes (own keys) or :chavespendentes (match keys, for rows copied
//   before the own keys were recorded).
struct ItemConferido {
    QString rotulo;
    // Put before the detail in the report ("forma " + payment form).
    QString prefixoDetalhe;
    // The pending keys the terminal statement gives, and those the central
    // statement leaves out.
    Pendentes fornece = Pendentes::Nenhum;
    Pendentes exclui = Pendentes::Nenhum;
    QString terminal;
    QString central;
};

// In reading order: an item that gives pending keys comes before the items
// that use them.
const std::vector<ItemConferido>& itensConferidos();

} // namespace qv
