#pragma once

#include "conferencia/TotaisConferencia.h"
#include "connections/TListaCaixa.h"

#include <QDate>
#include <QString>

#include <vector>

namespace qv {

namespace db {
class Connection;
}

// One terminal compared with the central database.
struct ConferenciaCaixa {
    TRegistroCaixa caixa;
    // Not empty: the terminal could not be compared, and why.
    QString erro;
    // The days where something differs or still waits, in date order.
    std::vector<DiaConferido> dias;
    // Days with a row on either side.
    int diasConferidos = 0;
    long long vendasAguardando = 0;
    long long movimentosAguardando = 0;

    bool conferido() const { return erro.isEmpty(); }
    int diasComDiferenca() const;
};

// Reads the terminal and then the central database, each in a read-only
// transaction. In that order a sale delivered between the two readings is
// a waiting row, never a missing one. Raises on a database failure.
ConferenciaCaixa confereCaixa(db::Connection& terminal, db::Connection& central,
                              const TRegistroCaixa& caixa, const QDate& desde);

} // namespace qv
