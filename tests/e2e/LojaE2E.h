#pragma once

#include "e2e/LojaDemo.h"
#include "e2e/ProgramaE2E.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace qv::test {

// A store as a new installation has it: the central database with the sample
// store, two offline terminals that answer (127.0.0.1 with a brand-new empty
// database, 127.0.0.2 with the schema and no rows) and a third on 127.0.0.3,
// where nothing listens. The program runs on a folder whose arquivo.ini
// points at them.
class LojaE2E : public DatabaseTest {
protected:
    struct Caixa {
        qint64 codcaixa = 0;
        QString numero;
        QString banco;
    };
    static constexpr int kAlcancaveis = 2;

    LojaE2E() : DatabaseTest(Conteudo::Esquema) {}
    void SetUp() override;
    void TearDown() override;

    db::Connection& terminal(int i) { return *terminais_.at(size_t(i)); }
    // Closes the test's own sessions, so that a database can serve as a template.
    void desconectaTodos();
    ProgramaE2E& programa() { return *programa_; }
    // Runs the program and expects exit code 0.
    void rodaComSucesso(const QStringList& opcoes);
    static QString texto(db::Connection& c, const QString& sql);
    static long long numero(db::Connection& c, const QString& sql) {
        return texto(c, sql).toLongLong();
    }
    // Records closed sales in cash sessions on a terminal that already has its
    // master data (after an export).
    void registraVendas(int i, int vendas, int sessoes, quint64 semente);
    // Writes arquivo.ini into `pasta` for the given central database.
    static void escreveIni(const QString& pasta, const QString& central) {
        ASSERT_TRUE(escreveIniDemo(pasta, central));
    }

    std::vector<Caixa> caixas_;
    QTemporaryDir pasta_;

private:
    std::vector<std::unique_ptr<db::Connection>> terminais_;
    std::unique_ptr<ProgramaE2E> programa_;
};

} // namespace qv::test
