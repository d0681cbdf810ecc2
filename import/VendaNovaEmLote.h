#pragma once

#include <QVariant>

namespace qv {

namespace db {
class RowEditor;
} // namespace db

struct AmbienteImportacao;
struct LeituraVenda;

// How the one-transaction copy of a new sale ended.
struct VendaNovaEmLote {
    bool gravada = false;  // the sale and all its rows are in the central database
    bool completa = false; // and its stock was posted
};

// A sale appended in this delivery goes in one central transaction with its
// fiscal receipt, XML documents, payments and their children, items and
// request-log rows (its key and its payments' drawn ahead), then its items'
// stock in one transaction on the stock connection: one commit for the whole
// sale instead of one per step, and a stop leaves none of it half written.
// Items that cannot go together (two touching one product, or one that
// cannot be copied) go one by one after the commit, as RecebeProdutoVenda
// does. Unless it was written, nothing of it is in the central database and
// nothing was reported: the caller applies `venda` (its key is set) and runs
// the steps one by one, which report the failing one. A failed posting is
// logged under "RecebeProdutoVenda". A lost connection raises: the sale is
// then delivered again and found by its match keys.
VendaNovaEmLote gravaVendaNovaEmLote(const AmbienteImportacao& ambiente, db::RowEditor& venda,
                                     const QVariant& movimentoCentral, const LeituraVenda& lido);

} // namespace qv
