#include "TestDatabase.h"

#include "db/DbError.h"
#include "db/Identificador.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QUuid>

namespace qv::test {

namespace {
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
} // namespace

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
    const QString nome = prefixo + QLatin1Char('_') +
                         QUuid::createUuid().toString(QUuid::Id128).left(12);
    auto admin = conexaoAdmin();
    admin.executaSimples(QStringLiteral("create database ") + db::citaIdentificador(nome));
    return nome;
}

void apagaBanco(const QString& nome) {
    auto admin = conexaoAdmin();
    admin.executaSimples(QStringLiteral("drop database if exists %1 with (force)")
                             .arg(db::citaIdentificador(nome)));
}

bool reiniciaServidor() {
    const QString script = QString::fromLocal8Bit(qgetenv("QV_TEST_CLUSTER_SCRIPT"));
    if (script.isEmpty()) return false;
    return QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("restart")}) == 0;
}

void DatabaseTest::SetUp() {
    try {
        banco_ = criaBanco(QStringLiteral("qvtest"));
    } catch (const db::DbError& e) {
        const QString msg = QStringLiteral("PostgreSQL de testes indisponível: ") + e.mensagem();
        if (qgetenv("CI") == "true") FAIL() << msg.toStdString();
        GTEST_SKIP() << msg.toStdString();
    }
    conexao_ = std::make_unique<db::Connection>(QStringLiteral("teste"));
    conexao_->defineParametros(parametros());
    conexao_->conecta();
}

QString DatabaseTest::bancoExtra(const QString& prefixo) {
    const QString nome = criaBanco(prefixo);
    extras_ << nome;
    return nome;
}

void DatabaseTest::TearDown() {
    conexao_.reset();
    try {
        for (const QString& n : extras_) apagaBanco(n);
        if (!banco_.isEmpty()) apagaBanco(banco_);
    } catch (const db::DbError&) {
        // A database left behind dies with the throw-away cluster.
    }
}

} // namespace qv::test

namespace qv::test {

QString criaBancoComCodificacao(const QString& prefixo, const QString& codificacao) {
    const QString nome = prefixo + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12);
    db::Connection admin(QStringLiteral("admin-testes"));
    admin.defineParametros(parametrosServidor());
    // template0 and the C locale accept any server encoding.
    QString literal = codificacao;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    admin.executaSimples(QStringLiteral("create database %1 encoding '%2' lc_collate 'C' lc_ctype 'C' template template0")
                             .arg(db::citaIdentificador(nome), literal));
    return nome;
}

} // namespace qv::test
