#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv::test {

// A table the registers receive, with its key column and its change log.
struct TabelaComLog {
    QString tabela;
    QString chave;
    QString log;
};

// A database built by the schema run, with readers of its change logs.
class ChangeLogMendTest : public DatabaseTest {
protected:
    void SetUp() override;

    // Every table that has a change log.
    static const std::vector<TabelaComLog>& tabelasComLog();

    // "codigo:deletado" of the entries after the given id, sorted and joined
    // by blanks, so that a test names the keys a statement logged and not the
    // order it chose.
    std::string entradas(const QString& log, long long depoisDe = 0);
    long long ultimoId(const QString& log) { return ultimoId(conexao(), log); }
    static long long ultimoId(db::Connection& c, const QString& log);
    // The keys a table holds, each as "key:t", the entries a deletion of all
    // of them writes.
    std::string chavesApagadas(const TabelaComLog& t);

    // A second session on the test database.
    db::Connection novaSessao();
};

// Sorted "key:f" entries for the given keys, as entradas() gives them.
std::string alteradas(std::initializer_list<int> chaves);
// Sorted and joined by blanks, readable in a failure.
std::string ordenadas(QStringList lista);

} // namespace qv::test
