/*
 * Support for tests that run once per pair of server encodings. Each test gets two fresh
 * databases, one created with each encoding of the pair, and two connections pointed at them; both
 * databases are dropped afterwards. Helpers name each case and write byte-exact SQL literals.
 */
#include "support/ParDeBancos.h"

#include "support/TestDatabase.h"

#include "db/DbError.h"

namespace qv::test {

// True only for the exact name SQL_ASCII. qstrcmp is case-sensitive, so "sql_ascii" gives false.
bool codificacaoLegada(const char* codificacao) {
    return qstrcmp(codificacao, "SQL_ASCII") == 0;
}

QString literalDeBytes(const QByteArray& bytes) {
    QString s = QStringLiteral("E'");
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up become \xHH escapes, so the server stores the byte itself and no
        // client codec changes it. Quotes and backslashes are doubled for the E'' literal. For
        // example, bytes 41 E9 27 give E'A\xe9'''.
        if (b >= 0x80)
            s += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        else if (c == '\'' || c == '\\')
            s += QString(2, QLatin1Char(c));
        else
            s += QLatin1Char(c);
    }
    return s + QLatin1Char('\'');
}

std::string nomeDoPar(const ::testing::TestParamInfo<ParCodificacoes>& caso) {
    return QStringLiteral("%1_para_%2")
        .arg(QString::fromLatin1(caso.param.origem), QString::fromLatin1(caso.param.destino))
        .toStdString();
}

void ParDeBancosTest::SetUp() {
    try {
        bancoOrigem_ = criaBancoComCodificacao(QStringLiteral("qvorig"),
                                               QString::fromLatin1(GetParam().origem));
        bancoDestino_ = criaBancoComCodificacao(QStringLiteral("qvdest"),
                                                QString::fromLatin1(GetParam().destino));
    } catch (const db::DbError& e) {
        // FAIL() and GTEST_SKIP() both return from SetUp. If only the first database was created,
        // bancoOrigem_ is already set and TearDown still drops it.
        if (qgetenv("CI") == "true") FAIL() << e.mensagem().toStdString();
        GTEST_SKIP() << "PostgreSQL de testes indisponível: " << e.mensagem().toStdString();
    }
    origem_.defineParametros(parametrosServidor(bancoOrigem_));
    destino_.defineParametros(parametrosServidor(bancoDestino_));
}

void ParDeBancosTest::TearDown() {
    origem_.desconecta();
    destino_.desconecta();
    // An empty name means the database was never created, so nothing is dropped for it.
    for (const QString& banco : {bancoOrigem_, bancoDestino_})
        if (!banco.isEmpty()) apagaBanco(banco);
}

} // namespace qv::test
