#pragma once

#include <QtGlobal>

namespace qv::db {
class Connection;
}

// The tax tables products point at.
namespace qv::sample::loja {

// The two operation codes the store sells under.
struct CfopsLoja {
    qint64 tributado = 0;    // 5102
    qint64 substituicao = 0; // 5405: ICMS already collected upstream
};

// CFOPs and the fiscal-printer rates that go with them.
CfopsLoja gravaCfopEAliquotas(db::Connection& c);

// The NCM codes of the catalogue that the table lacks; returns how many
// were added.
int gravaNcms(db::Connection& c);

// Tax-reform classification codes (CST and cClassTrib) the products use,
// where the table lacks them.
void gravaReformaTributaria(db::Connection& c);

} // namespace qv::sample::loja
