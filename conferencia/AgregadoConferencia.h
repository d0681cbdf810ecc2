#pragma once

#include "conferencia/ItensConferidos.h"
#include "conferencia/TotaisConferencia.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace qv {

namespace db {
class Connection;
}

// A day (invalid: rows without a date) and the figure's detail.
using ChaveDia = std::pair<QDate, QString>;

struct TotaisTerminal {
    Totais entregue;
    Totais aguardando;
};

// The keys of the terminal rows that still wait, gathered over all days.
struct ChavesPendentes {
    QStringList codigos;
    QStringList chaves;
};

// One aggregate statement per side and item, grouped by day and detail.
// `desde` invalid: every day.
std::map<ChaveDia, TotaisTerminal> agregaTerminal(db::Connection& terminal,
                                                  const ItemConferido& item, const QDate& desde,
                                                  ChavesPendentes* pendentes);
std::map<ChaveDia, Totais> agregaCentral(db::Connection& central, const ItemConferido& item,
                                         const QDate& desde, long long codcaixa,
                                         const ChavesPendentes& pendentes);

// "30.500" -> "30.5", "12.0" -> "12": the exact amount, one way of writing it.
QString normalizaValor(const QString& texto);

} // namespace qv
