#pragma once

#include <QVariant>
#include <functional>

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
    // When set, the stock postings were sent and not yet read back: this
    // reads them (posting item by item what the server refused, logging a
    // failure) and says whether the stock was posted; completa means nothing
    // until then. Must run before anything else uses the stock connection,
    // and while the LeituraVenda it was given lives.
    std::function<bool()> conclui;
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
// logged under "RecebeProdutoVenda". The postings of items that went
// together are left running on the stock server (see `conclui`), so the
// next sale's reading and copying overlap them. A lost connection raises: the sale is
// then delivered again and found by its match keys.
VendaNovaEmLote gravaVendaNovaEmLote(const AmbienteImportacao& ambiente, db::RowEditor& venda,
                                     const QVariant& movimentoCentral, const LeituraVenda& lido);

} // namespace qv
