#pragma once

#include "sample/LojaCatalogo.h"
#include "sample/LojaFiscal.h"

#include <QtGlobal>
#include <vector>

// Writes the catalogue: sectors and groups, products, compositions and
// barcodes.
namespace qv::sample::loja {

// The sectors and groups of gruposExemplo(); returns each group's key, in
// that list's order.
std::vector<qint64> gravaSetoresEGrupos(db::Connection& c);

// Draws each row's remaining columns (registration date, class, alternative
// code) from a as it goes.
void gravaProdutos(db::Connection& c, const std::vector<Produto>& produtos,
                   const std::vector<qint64>& grupos, const CfopsLoja& cfops, Aleatorio& a);

// Returns how many rows were written.
int gravaComposicoes(db::Connection& c, const std::vector<Composicao>& composicoes);

// One code per product first, the rest as extra codes of random products;
// returns how many were written.
int gravaCodigosBarras(db::Connection& c, const std::vector<Produto>& produtos, int total,
                       Aleatorio a);

} // namespace qv::sample::loja
