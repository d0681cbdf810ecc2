#pragma once

#include <QString>
#include <QStringList>

namespace qv {

namespace db {
class Connection;
}

// What a database lacks of the tables and columns the cycles use.
struct EsquemaAusente {
    QStringList primeiras; // the first missing "tabela.coluna", in list order
    int total = 0;

    bool completo() const { return total == 0; }
    // One log line naming the first missing ones; empty when complete.
    QString mensagem() const;
};

// Checks, in one statement, that the database behind the connection has every
// column of colunasRequeridas() in the tables its unqualified statements
// reach. A cycle calls it before touching a terminal, so a foreign or older
// schema is skipped instead of half-updated. Raises db::DbError when the
// check itself fails.
EsquemaAusente ConfereEsquema(db::Connection& conexao, int maximoListado = 5);

} // namespace qv
