#pragma once

#include "conferencia/ConfereCaixa.h"

#include <QDate>
#include <QString>

#include <vector>

namespace qv {

struct Configuracoes;

struct ResultadoConferencia {
    // Not empty: the central database or its terminal list could not be read.
    QString erroCentral;
    std::vector<ConferenciaCaixa> caixas;

    // 0 when everything delivered matches on every terminal of the list; 1 when
    // something differs or a database could not be read: an unreachable
    // terminal cannot show that nothing was lost.
    int codigoSaida() const;
};

// Every offline terminal of the central list, in the list's order, compared
// with the central database from `desde` on (invalid: every day). Only reads.
ResultadoConferencia confereLoja(const Configuracoes& configuracoes, const QDate& desde);

} // namespace qv
