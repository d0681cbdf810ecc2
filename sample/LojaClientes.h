#pragma once

#include "sample/LojaExemplo.h"

#include <QtGlobal>

namespace qv::sample {
class Aleatorio;
}

namespace qv::sample::loja {

// n customers, people and companies, and the receivables of those with
// credit, posted to planoPrazo; fills the customer and receivable counts of
// the summary.
void gravaClientes(db::Connection& c, int n, qint64 planoPrazo, Aleatorio a, ResumoLoja& r);

} // namespace qv::sample::loja
