#pragma once

#include "db/Connection.h"
#include "db/ConnectionParams.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

namespace qv::test {

// Where the throw-away server of scripts/pg-test-cluster.sh listens
// (QV_TEST_PG* variables, defaults for a local run).
db::ConnectionParams parametrosServidor(const QString& banco = QStringLiteral("postgres"));

// Creates an empty database with a unique name and returns the name.
QString criaBanco(const QString& prefixo);
void apagaBanco(const QString& nome);

// Creates a database holding what the schema run builds from the embedded
// catalogue (last version stored), copied from a template built once per
// catalogue content and shared by every test process on the server.
QString criaBancoComEsquema(const QString& prefixo);
// That template's name: it carries a hash of the catalogue, so an edited
// catalogue gets a template of its own.
QString bancoModelo();

// Restarts the server in place; false when this run does not own the server.
bool reiniciaServidor();

// Base for tests against the real server: each test gets a database of its
// own, dropped afterwards. Without a server the test fails under CI=true and
// is skipped elsewhere.
class DatabaseTest : public ::testing::Test {
protected:
    enum class Conteudo { Vazio, Esquema };

    DatabaseTest() = default;
    // Conteudo::Esquema: the test's database starts with the whole schema.
    explicit DatabaseTest(Conteudo conteudo) : conteudo_(conteudo) {}

    void SetUp() override;
    void TearDown() override;

    db::ConnectionParams parametros() const { return parametrosServidor(banco_); }
    db::Connection& conexao() { return *conexao_; }
    // A further database for the same test (a terminal, say), dropped with it.
    QString bancoExtra(const QString& prefixo, Conteudo conteudo = Conteudo::Vazio);
    const QString& banco() const { return banco_; }

private:
    Conteudo conteudo_ = Conteudo::Vazio;
    QString banco_;
    QStringList extras_;
    std::unique_ptr<db::Connection> conexao_;
};

// A DatabaseTest whose database starts with the whole schema.
class SchemaDatabaseTest : public DatabaseTest {
protected:
    SchemaDatabaseTest() : DatabaseTest(Conteudo::Esquema) {}
};

} // namespace qv::test

namespace qv::test {

// Creates an empty database in the given server encoding (SQL_ASCII for the
// legacy store installations) and returns its name; drop it with apagaBanco.
QString criaBancoComCodificacao(const QString& prefixo, const QString& codificacao);

} // namespace qv::test
