#pragma once

namespace qv {

struct AmbienteImportacao;

// Gives an item's stock back on the stock connection, in one transaction
// with the item's lot cancellations and its voltouestoque: the origin
// product, or every component of its production record (which is deleted),
// or the product itself. An item that was never debited centrally, from the
// main stock or a secondary one, is left alone; so is one marked
// naoalteraestoque when the store works as a restaurant. The components'
// rows are taken in the order of their keys before any is credited, and a
// reversal refused for another writer runs again.
void VoltaEstoque(const AmbienteImportacao& ambiente, long long sequencia, long long codproduto,
                  long long codproducao, long long codbaixar, double quantidadeOrigem,
                  double quantidade);

// Cancels one lot row of an item and gives its quantity back to the lot.
// Runs inside the reversal's transaction; a failure is logged under
// "CancelaLoteProdutoVenda" and raised, so the reversal is undone whole.
void CancelaLoteProdutoVenda(const AmbienteImportacao& ambiente, long long codloteprodutovendanf);

} // namespace qv
