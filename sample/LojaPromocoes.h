#pragma once

#include "sample/LojaCatalogo.h"
#include "sample/LojaExemplo.h"

#include <vector>

// What the registers show besides the catalogue: promotions, the Scanntech
// ones and the screen colours.
namespace qv::sample::loja {

// n promotions of active products, every fourth one already over; fills the
// promotion counts of the summary.
void gravaPromocoes(db::Connection& c, const std::vector<Produto>& produtos, int n, Aleatorio a,
                    ResumoLoja& r);

// The register colour schemes, the Scanntech service settings (switched off)
// and five Scanntech promotions; fills their count in the summary.
void gravaScanntechECores(db::Connection& c, const std::vector<Produto>& produtos, Aleatorio a,
                          ResumoLoja& r);

} // namespace qv::sample::loja
