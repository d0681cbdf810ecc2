#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// What the reconciliation run was asked for on the command line.
struct OpcoesConferencia {
    // First day compared; invalid: every day the databases hold.
    QDate desde;
    // The program folder given with --pasta; empty: the executable's.
    QString pasta;
    // --cadastros: the master data the export sends, instead of the sales.
    bool cadastros = false;
    // --reparar (with --cadastros): each differing table reloaded next cycle.
    bool reparar = false;
};

// The command line read, or the message that explains why it was refused.
struct LeituraOpcoes {
    std::optional<OpcoesConferencia> opcoes;
    QString erro;
};

// argumentos[0] is the program name. Accepts --conferir, "--desde DD/MM/AAAA",
// "--pasta DIR" (also written with '='), --cadastros and --reparar; anything
// else is refused, and so are --desde with --cadastros and --reparar without it.
LeituraOpcoes leOpcoesConferencia(const QStringList& argumentos);

QString usoConferencia();

} // namespace qv
