/*
 * Exercises db::Connection and db::Result against the server that DatabaseTest provides: parameter
 * binding, how result columns are classed and looked up, work deferred until a connection's next
 * statement, the error handler and SQL states, and failed or stalled logins. Most tests use the
 * fixture's conexao(). The login and time-out tests build their own Connection from parametros()
 * or from hand-set ConnectionParams, so those start unconnected and call conecta() themselves.
 */
#include "support/TestDatabase.h"

#include "db/DbError.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {
namespace {

class ConnectionTest : public DatabaseTest {};

TEST_F(ConnectionTest, NamedParametersAreBoundNotSpliced) {
    auto& c = conexao();
    c.executa(QStringLiteral("create table pessoa (cod serial primary key, nome text, idade int)"));
    // The value holds a quote, a statement end and a comment mark. Spliced into the SQL text it
    // would break the insert or drop the table, so finding exactly one row with the identical text
    // shows it travelled as a bound value.
    const QString hostil = QStringLiteral("O'Brien'); drop table pessoa; --");
    // Placeholder and key differ in case both ways (":IDADE" given as "idade", ":nome" given as
    // "Nome"), so names are matched without regard to case.
    c.executa(QStringLiteral("insert into pessoa (nome, idade) values (:nome, :IDADE)"),
              {{QStringLiteral("Nome"), hostil}, {QStringLiteral("idade"), 41}});
    // ":idade" is bound again and read through a cast, so 41 + 1 comes back as prox = 42.
    // ":ausente" gets an invalid QVariant, which must arrive as SQL null for "is null" to yield
    // true.
    const db::Result r =
        c.executa(QStringLiteral(
                      "select nome, idade, :idade::int + 1 as prox, :ausente::text is null as nulo "
                      "from pessoa where nome = :nome"),
                  {{QStringLiteral("nome"), hostil},
                   {QStringLiteral("idade"), 41},
                   {QStringLiteral("ausente"), QVariant()}});
    ASSERT_EQ(r.linhas(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("nome")).toString(), hostil);
    // Asked for as "PROX" though the server names it prox, so lookup by name ignores case.
    EXPECT_EQ(r.valor(0, QStringLiteral("PROX")).toLongLong(), 42);
    EXPECT_TRUE(r.valor(0, QStringLiteral("nulo")).toBool());
}

TEST_F(ConnectionTest, MissingParameterValueIsAUsageError) {
    // A placeholder with no value in the map is refused with UsageError instead of being sent as
    // null.
    EXPECT_THROW(conexao().executa(QStringLiteral("select :x")), db::UsageError);
}

TEST_F(ConnectionTest, ColumnsCarryNamesAndTheSevenTypeClasses) {
    auto& c = conexao();
    c.executa(QStringLiteral(
        "create table tipos (t varchar(10), bp char(3), i int, b bigint, s smallint, l boolean,"
        " f double precision, r real, d date, ts timestamp, tz timestamptz, h time, by bytea,"
        " ch \"char\", n numeric(30,9), u uuid)"));
    c.executa(QStringLiteral(
        "insert into tipos values ('abc', 'x', 7, 9000000000, -3, true, 0.1, 1.5, '2026-01-01',"
        " '2026-12-12 10:15:03', '2026-12-12 10:15:03+00', '10:15:03', '\\x00ff', 'Z',"
        " 12345678901234567890.123456789, 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11')"));
    // The second row is all nulls; "nulls last" on t sorts it after the filled row, so row 0 holds
    // the values and row 1 the nulls.
    c.executa(QStringLiteral("insert into tipos default values"));
    const db::Result r = c.executa(QStringLiteral("select * from tipos order by t nulls last"));
    using C = db::ClasseTipo;
    using T = db::DataHora::Tipo;
    // Expected date and time values are parsed by DataHora::doTexto from the same text the server
    // is given, so the check covers classing and decoding rather than a hand-built value.
    const auto dh = [](T tipo, const char* texto) {
        return QVariant::fromValue(db::DataHora::doTexto(tipo, QByteArrayView(texto)).value());
    };
    // char(3) pads to its width, so 'x' returns with two trailing blanks. The single-byte "char"
    // type is classed as Bytes, not Texto. A numeric wider than a double keeps every digit as text
    // under Outro, as does the uuid.
    const struct {
        const char* coluna;
        C classe;
        QVariant esperado;
    } casos[] = {
        {"t", C::Texto, QStringLiteral("abc")},
        {"bp", C::Texto, QStringLiteral("x  ")},
        {"i", C::Inteiro, qlonglong(7)},
        {"b", C::Inteiro, qlonglong(9000000000LL)},
        {"s", C::Inteiro, qlonglong(-3)},
        {"l", C::Logico, true},
        {"f", C::Flutuante, 0.1},
        {"r", C::Flutuante, 1.5},
        {"d", C::DataHora, dh(T::Data, "2026-01-01")},
        {"ts", C::DataHora, dh(T::Carimbo, "2026-12-12 10:15:03")},
        {"tz", C::DataHora, dh(T::CarimboComFuso, "2026-12-12 10:15:03+00")},
        {"h", C::DataHora, dh(T::Hora, "10:15:03")},
        {"by", C::Bytes, QByteArray::fromHex("00ff")},
        {"ch", C::Bytes, QByteArray("Z")},
        {"n", C::Outro, QStringLiteral("12345678901234567890.123456789")},
        {"u", C::Outro, QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.coluna);
        // Names are looked up in upper case against lower-case columns, so every case also checks
        // case-blind lookup; ASSERT_GE stops the test before index -1 is used.
        const int i = r.indiceColuna(QString::fromLatin1(caso.coluna).toUpper());
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.classeColuna(i), caso.classe);
        EXPECT_EQ(r.valor(0, i), caso.esperado);
        // For every class, row 1's null shows both in nulo() and as an invalid QVariant, not as an
        // empty or zero value.
        EXPECT_TRUE(r.nulo(1, i));
        EXPECT_FALSE(r.valor(1, i).isValid());
    }
}

// Work owed to a connection runs once, before its next statement; work
// given while some is still owed comes after it, never in its place.
TEST_F(ConnectionTest, WorkOwedRunsOnceBeforeTheNextUseAndInTheOrderGiven) {
    auto& c = conexao();
    QStringList feito;
    c.defineAntesDoUso([&] { feito << QStringLiteral("a"); });
    c.defineAntesDoUso([&] { feito << QStringLiteral("b"); });
    // After both registrations only "a" has run; "b" waits for a statement.
    EXPECT_EQ(feito, QStringList{QStringLiteral("a")});
    c.executa(QStringLiteral("select 1"));
    // Two statements run, yet each piece of work appears once and in the order given: the second
    // registration neither replaced nor repeated the first.
    c.executa(QStringLiteral("select 1"));
    EXPECT_EQ(feito, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// Names are looked up without regard to case; of two that differ only in
// case the first column answers, and an unknown name finds none.
TEST_F(ConnectionTest, ColumnLookupByNameTakesTheFirstOfTheName) {
    // "Ação" is quoted and keeps its capitals, while ação is unquoted and arrives lower-case. The
    // two names differ only in case, including the accented letters.
    const db::Result r =
        conexao().executa(QStringLiteral("select 1 as \"Ação\", 2 as ação, 3 as outra"));
    // Both spellings answer with index 0, the first of the pair, so case folding covers Ç and Ã as
    // well.
    EXPECT_EQ(r.indiceColuna(QStringLiteral("AÇÃO")), 0);
    EXPECT_EQ(r.indiceColuna(QStringLiteral("ação")), 0);
    EXPECT_EQ(r.indiceColuna(QStringLiteral("Outra")), 2);
    // An unknown name gives -1 rather than an exception.
    EXPECT_EQ(r.indiceColuna(QStringLiteral("nenhuma")), -1);
    EXPECT_EQ(r.valor(0, QStringLiteral("OUTRA")).toInt(), 3);
}

TEST_F(ConnectionTest, ServerErrorsCarrySqlStateAndReachTheErrorHandlerFirst) {
    auto& c = conexao();
    c.executa(QStringLiteral("create table u (k int primary key)"));
    c.executa(QStringLiteral("insert into u values (1)"));
    QStringList vistos;
    // The handler records each error's SQL state; the list compared below shows it ran once per
    // failed statement, in order.
    c.defineTratadorErro([&](const db::DbError& e) { vistos << e.sqlState(); });
    try {
        c.executa(QStringLiteral("insert into u values (1)"));
        FAIL() << "duplicate key accepted";
    } catch (const db::SqlError& e) {
        // 23505 is PostgreSQL's unique-violation state, the one violacaoUnica() reports; 42P01
        // below is its undefined-table state.
        EXPECT_TRUE(e.violacaoUnica());
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    }
    EXPECT_THROW(c.executa(QStringLiteral("select * from nao_existe")), db::SqlError);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("23505"), QStringLiteral("42P01")}));
    // The connection stays usable after failed statements.
    EXPECT_EQ(c.executa(QStringLiteral("select count(*) from u")).valor(0, 0).toLongLong(), 1);
}

TEST_F(ConnectionTest, ApplicationNameReachesTheServer) {
    db::Connection c(QStringLiteral("DBPostgres"));
    auto p = parametros();
    // nomeAplicacao becomes the session's application_name, which current_setting reads back.
    p.nomeAplicacao = QStringLiteral("QuorvanteRetaguarda");
    c.defineParametros(p);
    c.conecta();
    EXPECT_EQ(c.executa(QStringLiteral("select current_setting('application_name')")).texto(0, 0),
              QStringLiteral("QuorvanteRetaguarda"));
}

TEST_F(ConnectionTest, FailedLoginsRaiseConnectionErrorsWithoutThePassword) {
    struct Caso {
        const char* nome;
        db::ConnectionParams p;
    };
    auto senhaErrada = parametros();
    // A marked password, so the check below can search the message for it. The "nothing listening"
    // case carries it too, since a network failure must not echo it either.
    senhaErrada.senha = QStringLiteral("SenhaSecreta987");
    auto bancoAusente = parametros();
    bancoAusente.banco = QStringLiteral("banco_que_nao_existe");
    auto semServidor = parametros();
    semServidor.servidor = QStringLiteral("127.0.0.9");
    semServidor.senha = QStringLiteral("SenhaSecreta987");
    for (const Caso& caso :
         {Caso{"wrong password", senhaErrada}, Caso{"missing database", bancoAusente},
          Caso{"nothing listening", semServidor}}) {
        SCOPED_TRACE(caso.nome);
        // A fresh Connection per case, so the handler count starts at zero and conectado()
        // reflects this attempt only.
        db::Connection c;
        c.defineParametros(caso.p);
        int eventos = 0;
        c.defineTratadorErro([&](const db::DbError&) { ++eventos; });
        try {
            c.conecta();
            FAIL() << "connected";
        } catch (const db::ConnectionError& e) {
            EXPECT_FALSE(e.mensagem().isEmpty());
            EXPECT_FALSE(e.mensagem().contains(QStringLiteral("SenhaSecreta987")));
        }
        // Exactly one error event per failed login, although conecta() also throws.
        EXPECT_EQ(eventos, 1);
        EXPECT_FALSE(c.conectado());
    }
}

// A peer that accepts TCP connections and never speaks: without a time-out
// libpq would wait for minutes.
TEST(ConnectionTimeout, ListenerThatNeverAnswersTimesOut) {
    // Port 0 lets the kernel pick a free port, which getsockname reads back. After listen() the
    // kernel completes TCP handshakes with no accept() call, so the client connects but never
    // receives a byte.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(s, 8), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);

    db::Connection c;
    db::ConnectionParams p;
    p.servidor = QStringLiteral("127.0.0.1");
    // ntohs turns the bound port back into host order for ConnectionParams.
    p.porta = ntohs(a.sin_port);
    p.banco = QStringLiteral("x");
    // With a two-second limit, at least 1.5 s must pass, so the limit was waited out instead of an
    // instant refusal, and under 10 s, so no longer default wait applied.
    p.tempoLimiteSegundos = 2;
    c.defineParametros(p);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_THROW(c.conecta(), db::ConnectionError);
    EXPECT_GE(relogio.elapsed(), 1500);
    EXPECT_LT(relogio.elapsed(), 10000);
    ::close(s);
}

} // namespace
} // namespace qv::test
