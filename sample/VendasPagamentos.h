#pragma once

#include "sample/VendasSequencia.h"

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

namespace qv::sample::vendas {

struct Registro;

// The payments of the sales, with what hangs on them: cash-book entries,
// receivables and cheques. Their keys come from the terminal's own sequence.
class Pagamentos {
public:
    explicit Pagamentos(Registro& r);

    // One payment row; returns its key.
    qint64 registra(qint64 codVenda, qint64 codSessao, qint64 forma, const QDateTime& hora,
                    double valor, double troco);
    // The customer hands over a note or two; the payment row holds what was
    // handed over and the change. Returns the change.
    double emDinheiro(qint64 codVenda, qint64 codSessao, double valor, const QDateTime& hora,
                      int numero);
    // On the store's credit, in one to three monthly instalments.
    void crediario(qint64 codVenda, qint64 codSessao, qint64 cliente, double total,
                   const QDateTime& hora, const QDate& dia, int numero);
    void cheque(qint64 codVenda, qint64 codSessao, qint64 cliente, double total,
                const QDateTime& hora, const QDate& dia);
    // Once the payment rows are in the database.
    void ajustaSequencia() { sequencia_.ajusta(); }

private:
    Registro& r_;
    Sequencia sequencia_;
};

} // namespace qv::sample::vendas
