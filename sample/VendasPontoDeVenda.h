#pragma once

#include "sample/VendasDocumentos.h"
#include "sample/VendasItem.h"
#include "sample/VendasPagamentos.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace qv::sample::vendas {

struct Registro;

// Rings up sales at the terminal: the items, the payment and the receipt of
// each one.
class PontoDeVenda {
public:
    explicit PontoDeVenda(Registro& r) : r_(r), pagamentos_(r), documentos_(r) {}

    // The indice-th sale of the run, finished (some cancelled or voided);
    // returns the cash it left in the drawer.
    double venda(qint64 codSessao, qint64 operador, const QDateTime& quando, int indice);
    // The sale still being rung up, under the last key.
    void vendaAberta(qint64 codSessao, qint64 operador, const QDateTime& quando);
    // Once every row is in the database.
    void ajustaSequencias() { pagamentos_.ajustaSequencia(); }

private:
    std::vector<ItemVenda> sorteiaItens();
    QString uuidDeterministico();

    Registro& r_;
    Pagamentos pagamentos_;
    DocumentosFiscais documentos_;
};

} // namespace qv::sample::vendas
