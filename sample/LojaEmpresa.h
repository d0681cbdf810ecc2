#pragma once

#include "sample/LojaExemplo.h"

#include <vector>

namespace qv::sample {
class Aleatorio;
}

// The store itself: its settings, the company that issues its receipts and
// the people who work in it.
namespace qv::sample::loja {

// configuracao belongs to the schema run (it keeps the schema level there):
// its row is kept and only the store's switches are set; likewise for
// configuracao2 and configuracaonfce.
void gravaConfiguracoes(db::Connection& c, bool baixaAutomaticaComposicao, Aleatorio a);

// The tax regimes and the issuer, under the first of them (Simples Nacional).
void gravaEmitente(db::Connection& c, Aleatorio a);

// Two administrators, the operators and an inactive administrator;
// quantidade counts them all.
std::vector<FuncionarioExemplo> gravaFuncionarios(db::Connection& c, int quantidade, Aleatorio a);

} // namespace qv::sample::loja
