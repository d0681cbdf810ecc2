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
};

// The command line read, or the message that explains why it was refused.
struct LeituraOpcoes {
    std::optional<OpcoesConferencia> opcoes;
    QString erro;
};

// argumentos[0] is the program name. Accepts --conferir, "--desde DD/MM/AAAA"
// and "--pasta DIR" (also written with '='); anything else is refused.
LeituraOpcoes leOpcoesConferencia(const QStringList& argumentos);

QString usoConferencia();

} // namespace qv
