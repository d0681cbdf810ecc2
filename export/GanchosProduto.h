#pragma once

#include "export/ParametrosTabela.h"

namespace qv {

// Before a product leaves a terminal: its compositions on either side, its
// stock adjustments, its barcodes and its promotion items. Each statement on
// its own; a failing one is logged and shown without waiting and the others
// still run. False when one failed, so the entry is tried again.
bool ApagarVinculadosProduto(EstadoExportacao& estado, long long codproduto);

// Before a promotion leaves a terminal: its items. A failure is the entry's.
bool apagaItensPromocao(EstadoExportacao& estado, long long codpromocao);

// Inside the promotion reload, which has just emptied promocaoproduto: the
// items' version goes back to -1 (held and stored), so the items are loaded
// again whatever happens to this cycle afterwards.
void reiniciaVersaoItensPromocao(EstadoExportacao& estado);

} // namespace qv
