/*
 * Creates and drops PostgreSQL databases for tests through an admin connection built from
 * environment settings. Databases that need the schema are copied from a template whose name
 * carries a hash of every update script. The template is built once per script set, under a
 * server-wide advisory lock, so parallel test processes share it. DatabaseTest creates the test's
 * database in SetUp and connects to it; TearDown drops it along with any extra databases. An
 * unreachable server skips the test, or fails it under CI=true.
 */
#include "TestDatabase.h"

#include "support/RecordingUserInterface.h"

#include "db/DbError.h"
#include "db/Identificador.h"
#include "schema/TAtualizacaoBanco.h"
#include "schema/TDMAtualizacao.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QUuid>

#include <stdexcept>

namespace qv::test {

namespace {
// A variable that is unset, or set to an empty value, gives the default.
QString ambiente(const char* nome, const char* padrao) {
    const QByteArray v = qgetenv(nome);
    return v.isEmpty() ? QString::fromLatin1(padrao) : QString::fromLocal8Bit(v);
}

db::Connection conexaoAdmin() {
    db::Connection c(QStringLiteral("admin-testes"));
    c.defineParametros(parametrosServidor());
    c.conecta();
    return c;
}

// A new database with a unique name, empty or copied from a template.
QString criaBancoDe(const QString& prefixo, const QString& modelo) {
    // Part of a new UUID makes each name unique: the prefix qvtest gives qvtest_ followed by 12
    // hex digits.
    const QString nome =
        prefixo + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Both names go through citaIdentificador, so any characters in them are quoted, not read as
    // SQL.
    QString sql = QStringLiteral("create database ") + db::citaIdentificador(nome);
    if (!modelo.isEmpty()) sql += QStringLiteral(" template ") + db::citaIdentificador(modelo);
    auto admin = conexaoAdmin();
    admin.executaSimples(sql);
    return nome;
}
} // namespace

// Each setting can be overridden by its QV_TEST_PG* variable. A port value that is not a number
// gives 0.
db::ConnectionParams parametrosServidor(const QString& banco) {
    db::ConnectionParams p;
    p.servidor = ambiente("QV_TEST_PGHOST", "127.0.0.1");
    p.porta = ambiente("QV_TEST_PGPORT", "5432").toInt();
    p.usuario = ambiente("QV_TEST_PGUSER", "postgres");
    p.senha = ambiente("QV_TEST_PGPASSWORD", "K27VARNELT58");
    p.banco = banco;
    p.tempoLimiteSegundos = 5;
    return p;
}

QString criaBanco(const QString& prefixo) {
    return criaBancoDe(prefixo, QString());
}

void apagaBanco(const QString& nome) {
    auto admin = conexaoAdmin();
    admin.executaSimples(
        QStringLiteral("drop database if exists %1 with (force)").arg(db::citaIdentificador(nome)));
}

QString bancoModelo() {
    // The name is computed once per process. The hash covers every script in order, each followed
    // by a NUL byte, so ["ab","c"] and ["a","bc"] hash differently. Any change to any script gives
    // a new template name.
    static const QString nome = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& script : TAtualizacaoBanco().TotasAtualizacoes()) {
            hash.addData(script.toUtf8());
            hash.addData(QByteArrayView("\0", 1));
        }
        // The name uses the first 16 hex digits of the SHA-256.
        return QStringLiteral("qvmodelo_") + QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return nome;
}

namespace {
// Held on the server while one process looks for the template and builds it.
constexpr long long kTravaModelo = 0x71766d6f64656c6fLL;

// The test is for exactly one matching row.
bool existeBanco(db::Connection& admin, const QString& nome) {
    return admin
               .executa(QStringLiteral("select count(*) from pg_database where datname = :n"),
                        {{QStringLiteral("n"), nome}})
               .valor(0, 0)
               .toLongLong() == 1;
}

// Built under a temporary name and renamed when complete, so a process
// killed half-way never leaves a half-built template behind the real name.
void constroiModelo(db::Connection& admin, const QString& nome) {
    // The final name is used as the prefix, so the provisional database is named after it plus _
    // and a random suffix.
    const QString provisorio = criaBanco(nome);
    try {
        {
            db::Connection c(QStringLiteral("modelo"));
            c.defineParametros(parametrosServidor(provisorio));
            RecordingUserInterface ui;
            AtualizaBanco(c, ui);
            const QString ultima =
                QString::number(TAtualizacaoBanco().ListaAtualizacoes().Count() - 1);
            const QString versao =
                c.executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0);
            // Every update must have run. With 40 scripts, the stored version must be "39".
            if (versao != ultima)
                throw std::runtime_error(QStringLiteral("o modelo %1 parou na versão %2 de %3")
                                             .arg(nome, versao, ultima)
                                             .toStdString());
        }
        admin.executaSimples(
            QStringLiteral("alter database %1 rename to %2")
                .arg(db::citaIdentificador(provisorio), db::citaIdentificador(nome)));
    } catch (...) {
        // Any failure, including one in the rename, drops the provisional database before the
        // exception goes on.
        apagaBanco(provisorio);
        throw;
    }
    // Nobody may connect to it: a session left open would block every copy.
    admin.executaSimples(
        QStringLiteral("alter database %1 with is_template true allow_connections false")
            .arg(db::citaIdentificador(nome)));
}

void garanteModelo() {
    // This is a per-process flag: once it is set, later calls skip the server round trips. If
    // building throws, the flag stays false and the next call tries again.
    static bool pronto = false;
    if (pronto) return;
    auto admin = conexaoAdmin();
    // Test processes start side by side: one builds, the others wait and
    // then find it. The lock ends with the session, whatever happens.
    admin.executa(QStringLiteral("select pg_advisory_lock(:k)"),
                  {{QStringLiteral("k"), kTravaModelo}});
    // The check runs inside the lock, so a process that waited finds the template built before it
    // and skips building.
    if (!existeBanco(admin, bancoModelo())) constroiModelo(admin, bancoModelo());
    admin.executa(QStringLiteral("select pg_advisory_unlock(:k)"),
                  {{QStringLiteral("k"), kTravaModelo}});
    pronto = true;
}
} // namespace

QString criaBancoComEsquema(const QString& prefixo) {
    garanteModelo();
    return criaBancoDe(prefixo, bancoModelo());
}

// Returns false when no cluster script is set; otherwise true only if bash exits with 0.
bool reiniciaServidor() {
    const QString script = QString::fromLocal8Bit(qgetenv("QV_TEST_CLUSTER_SCRIPT"));
    if (script.isEmpty()) return false;
    return QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("restart")}) == 0;
}

void DatabaseTest::SetUp() {
    // Only an unreachable server skips; any other failure (a template that
    // cannot be built, say) fails the test.
    try {
        banco_ = conteudo_ == Conteudo::Esquema ? criaBancoComEsquema(QStringLiteral("qvtest"))
                                                : criaBanco(QStringLiteral("qvtest"));
    } catch (const db::ConnectionError& e) {
        const QString msg = QStringLiteral("PostgreSQL de testes indisponível: ") + e.mensagem();
        if (qgetenv("CI") == "true") FAIL() << msg.toStdString();
        GTEST_SKIP() << msg.toStdString();
    }
    // The test's connection is made only once its database exists, and it connects at once, so a
    // connection failure shows up in SetUp.
    conexao_ = std::make_unique<db::Connection>(QStringLiteral("teste"));
    conexao_->defineParametros(parametros());
    conexao_->conecta();
}

QString DatabaseTest::bancoExtra(const QString& prefixo, Conteudo conteudo) {
    const QString nome =
        conteudo == Conteudo::Esquema ? criaBancoComEsquema(prefixo) : criaBanco(prefixo);
    // The name is kept so TearDown drops the database.
    extras_ << nome;
    return nome;
}

void DatabaseTest::TearDown() {
    // The test's connection is closed before any database is dropped.
    conexao_.reset();
    try {
        for (const QString& n : extras_)
            apagaBanco(n);
        // banco_ is empty when SetUp skipped before creating it. The first DbError stops the
        // remaining drops.
        if (!banco_.isEmpty()) apagaBanco(banco_);
    } catch (const db::DbError&) {
        // A database left behind dies with the throw-away cluster.
    }
}

} // namespace qv::test

namespace qv::test {

QString criaBancoComCodificacao(const QString& prefixo, const QString& codificacao) {
    const QString nome =
        prefixo + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12);
    db::Connection admin(QStringLiteral("admin-testes"));
    admin.defineParametros(parametrosServidor());
    // template0 and the C locale accept any server encoding.
    QString literal = codificacao;
    // The encoding is written as a string literal, so single quotes in it are doubled.
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    admin.executaSimples(
        QStringLiteral(
            "create database %1 encoding '%2' lc_collate 'C' lc_ctype 'C' template template0")
            .arg(db::citaIdentificador(nome), literal));
    return nome;
}

} // namespace qv::test
