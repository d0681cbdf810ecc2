#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace qv {

// Rows and their summed amount. The amount is the server's exact decimal
// text of the sum, without trailing zeros, so equal sums compare equal
// whatever order the rows were added in.
struct Totais {
    long long quantidade = 0;
    QString valor = QStringLiteral("0");

    friend bool operator==(const Totais&, const Totais&) = default;
};

// One compared figure of one day: what the terminal delivered, what the
// central database holds for that terminal, and what still waits on the
// terminal to be delivered.
struct FiguraConferida {
    QString rotulo; // "vendas", "pagamentos forma 2", ...
    Totais caixa;
    Totais central;
    Totais aguardando;

    bool difere() const { return !(caixa == central); }
    bool aguarda() const { return aguardando.quantidade > 0; }
};

// The figures of one day that differ or still wait; a day with none of
// those is not kept. An invalid date: rows without a date.
struct DiaConferido {
    QDate dia;
    std::vector<FiguraConferida> figuras;

    bool difere() const;
};

} // namespace qv
