/*
 * Tests db::BulkLoader against a live server through the fixture's connection, with extra
 * databases from bancoExtra serving as copy targets. Rows are fed with adiciona and sent by
 * finaliza, and copiaEntre streams a query's rows from one connection into a table on another. The
 * tests cover values that need escaping, errors raised before sending, on completion and at
 * construction, and a bound on memory over a large copy. They also cover column mapping by name
 * and how failures reach a connection's error handler, including after pidDaSessao and
 * derrubaSessao have dropped the session under a running load.
 */
#include "support/TestDatabase.h"

#include "db/BulkLoader.h"
#include "db/DbError.h"
#include "db/Transacao.h"

#include "DerrubaSessao.h"

#include <sys/resource.h>

namespace qv::test {
namespace {

class BulkLoaderTest : public DatabaseTest {};

// ru_maxrss is the process's peak resident size, in kilobytes on Linux, and it never falls. A
// difference of two readings therefore shows only growth beyond the earlier peak.
long picoMemoriaKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

TEST_F(BulkLoaderTest, RowsWithAwkwardValuesRoundTrip) {
    auto& c = conexao();
    c.executa(QStringLiteral("create table destino (id int, t text, f double precision, b boolean,"
                             " d timestamp, by bytea, n numeric(20,6))"));
    // Row 1 holds tab, newline, backslash and carriage return in text, and a NUL byte and
    // backslash in bytea, all of which a text-format load must escape. Row 2 has non-ASCII text
    // and an extreme double. Row 3 has an empty string beside NULLs.
    const std::vector<std::vector<QVariant>> linhas = {
        {1, QStringLiteral("tab\there\nnew line\\back\rslash"), 0.1, true,
         QVariant::fromValue(
             db::DataHora::doTexto(db::DataHora::Tipo::Carimbo, "2026-12-12 10:15:03.250123")
                 .value()),
         QByteArray("\x00\x01\\\t", 4), QStringLiteral("123456789.123456")},
        {2, QStringLiteral("Ação ç ü 日本"), -1e300, false, QVariant(), QByteArray(), QVariant()},
        {3, QString(""), QVariant(), QVariant(), QVariant(), QVariant(),
         QStringLiteral("0.000000")},
    };
    db::BulkLoader carga(c, QStringLiteral("destino"),
                         {QStringLiteral("id"), QStringLiteral("t"), QStringLiteral("f"),
                          QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("by"),
                          QStringLiteral("n")});
    for (const auto& l : linhas)
        carga.adiciona(l);
    EXPECT_EQ(carga.finaliza(), 3);

    const db::Result r = c.executa(QStringLiteral("select * from destino order by id"));
    ASSERT_EQ(r.linhas(), 3);
    for (int i = 0; i < 3; ++i)
        for (int col = 1; col < 7; ++col) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(i).arg(col).toStdString());
            // Column 0, the id, is only the sort key, so columns 1 to 6 are compared with what was
            // fed in.
            EXPECT_EQ(r.valor(i, col), linhas[size_t(i)][size_t(col)]);
        }
    EXPECT_FALSE(r.nulo(2, 1)) << "an empty text must not become NULL";
}

TEST_F(BulkLoaderTest, WrongRowWidthAndServerRejectionsRaise) {
    auto& c = conexao();
    c.executa(QStringLiteral("create table k (id int primary key)"));
    {
        db::BulkLoader carga(c, QStringLiteral("k"), {QStringLiteral("id")});
        // A two-value row for a one-column load is refused before it is sent. The duplicate key 1
        // is only reported by the server at finaliza.
        EXPECT_THROW(carga.adiciona({1, 2}), db::UsageError);
        carga.adiciona({1});
        carga.adiciona({1});
        EXPECT_THROW(carga.finaliza(), db::SqlError);
    }
    // A count of 0 shows that the failed load kept neither row, not even the first, valid one.
    EXPECT_EQ(c.executa(QStringLiteral("select count(*) from k")).valor(0, 0).toLongLong(), 0);
    // An unknown table already fails in the constructor.
    EXPECT_THROW(db::BulkLoader(c, QStringLiteral("nao_existe"), {QStringLiteral("id")}),
                 db::SqlError);
    // An abandoned load leaves the connection usable.
    {
        // Destroyed without finaliza: row 5 must not be stored, and the next statement on c must
        // still run.
        db::BulkLoader abandonada(c, QStringLiteral("k"), {QStringLiteral("id")});
        abandonada.adiciona({5});
    }
    EXPECT_EQ(c.executa(QStringLiteral("select count(*) from k")).valor(0, 0).toLongLong(), 0);
}

// About 160 MB of rows flow from one database to another while this process
// holds only a small part of it at any time.
TEST_F(BulkLoaderTest, CopyBetweenDatabasesStreamsALargeTable) {
    auto& central = conexao();
    central.executa(QStringLiteral("create table produto (codproduto int primary key, descricao "
                                   "text, preco double precision)"));
    // 250000 rows whose descriptions are 20 repeated 32-character md5 texts, 640 characters each,
    // come to about 160 MB of text.
    central.executa(QStringLiteral("insert into produto select g, repeat(md5(g::text), 20), g / "
                                   "7.0 from generate_series(1, 250000) g"));
    const QString terminal = bancoExtra(QStringLiteral("qvterm"));
    db::Connection destino;
    destino.defineParametros(parametrosServidor(terminal));
    // The target has an extra local_only column that the source lacks, so every copied row must
    // take its default of 4. The summary checks this by comparing min(local_only) with the literal
    // 4.
    destino.executa(
        QStringLiteral("create table produto (codproduto int primary key, descricao text,"
                       " preco double precision, local_only int default 4)"));

    const long antes = picoMemoriaKb();
    const long long n = db::BulkLoader::copiaEntre(central, QStringLiteral("select * from produto"),
                                                   destino, QStringLiteral("produto"));
    const long crescimentoKb = picoMemoriaKb() - antes;
    EXPECT_EQ(n, 250000);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in quarantine: peak memory says nothing there.
    (void)crescimentoKb;
#else
    // 40 * 1024 kB is a quarter of the table's text.
    EXPECT_LT(crescimentoKb, 40 * 1024) << "the copy held too much of the table in memory";
#endif

    // Float sums depend on row order; compare the exact texts in key order.
    const QString resumo =
        QStringLiteral("select count(*), md5(string_agg(descricao, ',' order by codproduto)),"
                       " md5(string_agg(preco::text, ',' order by codproduto)), %1 from produto");
    const db::Result a = central.executa(resumo.arg(QStringLiteral("4")));
    const db::Result b = destino.executa(resumo.arg(QStringLiteral("min(local_only)")));
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(a.texto(0, col), b.texto(0, col));

    // A failing source leaves the target untouched and both connections usable.
    destino.executa(QStringLiteral("delete from produto"));
    // The division fails at codproduto 200000, after many rows have already been sent. The source
    // list maps the query's codproduto and falha onto the target's codproduto and local_only.
    EXPECT_THROW(
        db::BulkLoader::copiaEntre(
            central,
            QStringLiteral("select codproduto, 1 / (codproduto - 200000) as falha from produto"),
            destino, QStringLiteral("produto"),
            {QStringLiteral("codproduto"), QStringLiteral("local_only")},
            {QStringLiteral("codproduto"), QStringLiteral("falha")}),
        db::SqlError);
    // None of the rows sent before the failure remains on the target.
    EXPECT_EQ(
        destino.executa(QStringLiteral("select count(*) from produto")).valor(0, 0).toLongLong(),
        0);
    EXPECT_EQ(central.executa(QStringLiteral("select 1")).valor(0, 0).toLongLong(), 1);
}

// The query's columns meet the table's by name, whatever order either has.
TEST_F(BulkLoaderTest, CopyLinesColumnsUpByName) {
    auto& central = conexao();
    central.executa(QStringLiteral("create table produto (codproduto int, descricao text, preco "
                                   "double precision, so_central int)"));
    central.executa(
        QStringLiteral("insert into produto values (1, 'A', 1.5, 7), (2, 'B', 2.5, 8)"));
    db::Connection terminal;
    terminal.defineParametros(parametrosServidor(bancoExtra(QStringLiteral("qvterm"))));
    terminal.executa(
        QStringLiteral("create table produto (preco double precision, local_only int default 4,"
                       " DESCRICAO text, codproduto int)"));
    const QString resumo = QStringLiteral(
        "select string_agg(format('%s|%s|%s|%s', codproduto, descricao, preco, local_only),"
        " ',' order by codproduto) from produto");
    struct Caso {
        const char* nome;
        QString consulta;
        QStringList destino, origem;
        const char* esperado;
    };
    // Case 1 copies only shared columns, so so_central is dropped and local_only is 4. Case 2
    // matches CodProduto regardless of case, and leaves the missing preco empty. Case 3 copies
    // so_central's 7 and 8 into local_only, leaving descricao and preco empty.
    const Caso casos[] = {
        {"every column both sides have",
         QStringLiteral("select so_central, preco, codproduto, descricao from produto"),
         {},
         {},
         "1|A|1.5|4,2|B|2.5|4"},
        {"a target list names the query's columns",
         QStringLiteral("select descricao, codproduto from produto"),
         {QStringLiteral("CodProduto"), QStringLiteral("descricao")},
         {},
         "1|A||4,2|B||4"},
        {"a source list maps onto other names",
         QStringLiteral("select * from produto"),
         {QStringLiteral("codproduto"), QStringLiteral("local_only")},
         {QStringLiteral("codproduto"), QStringLiteral("so_central")},
         "1|||7,2|||8"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        terminal.executa(QStringLiteral("delete from produto"));
        EXPECT_EQ(db::BulkLoader::copiaEntre(central, caso.consulta, terminal,
                                             QStringLiteral("produto"), caso.destino, caso.origem),
                  2);
        EXPECT_EQ(terminal.executa(resumo).texto(0, 0), QString::fromLatin1(caso.esperado));
    }
    // The query's columns are listed without running it.
    const db::Result descrito =
        central.descreve(QStringLiteral("select preco, 1 / 0 as x from produto"));
    EXPECT_EQ(descrito.linhas(), 0);
    ASSERT_EQ(descrito.colunas(), 2);
    EXPECT_EQ(descrito.nomeColuna(1), QStringLiteral("x"));
    EXPECT_EQ(descrito.classeColuna(0), db::ClasseTipo::Flutuante);

    int eventosCentral = 0, eventosTerminal = 0;
    central.defineTratadorErro([&](const db::DbError&) { ++eventosCentral; });
    terminal.defineTratadorErro([&](const db::DbError&) { ++eventosTerminal; });
    const QString cod = QStringLiteral("codproduto");
    // The three bad mappings are a target column the table lacks, a source list longer than the
    // target list, and a source column the query lacks. Each throws UsageError before any copy
    // starts.
    for (const auto& [destino, origem] :
         {std::pair{QStringList{QStringLiteral("nao_existe")}, QStringList{cod}},
          std::pair{QStringList{cod}, QStringList{cod, cod}},
          std::pair{QStringList{cod}, QStringList{QStringLiteral("nao_existe")}}})
        EXPECT_THROW(
            db::BulkLoader::copiaEntre(central, QStringLiteral("select codproduto from produto"),
                                       terminal, QStringLiteral("produto"), destino, origem),
            db::UsageError);
    // Each UsageError also fires one error event: one reaches the central connection's handler and
    // two reach the terminal's.
    EXPECT_EQ(eventosCentral, 1);
    EXPECT_EQ(eventosTerminal, 2);
}

// Failures of a load reach the connection's error event; a load whose
// session the connection has replaced fails instead of writing into a handle
// that no longer exists.
TEST_F(BulkLoaderTest, FailuresReachTheErrorEventAndAReconnectEndsTheLoad) {
    auto& c = conexao();
    c.executa(QStringLiteral("create table k (id int primary key)"));
    QStringList eventos;
    // SQLSTATE 23505 is a unique violation and 42P01 an undefined table; connection losses are
    // recorded as "conexao".
    c.defineTratadorErro([&](const db::DbError& e) {
        eventos << (dynamic_cast<const db::ConnectionError*>(&e) ? QStringLiteral("conexao")
                                                                 : e.sqlState());
    });
    {
        db::BulkLoader carga(c, QStringLiteral("k"), {QStringLiteral("id")});
        carga.adiciona({1});
        carga.adiciona({1});
        EXPECT_THROW(carga.finaliza(), db::SqlError);
    }
    EXPECT_THROW(db::BulkLoader(c, QStringLiteral("nao_existe"), {QStringLiteral("id")}),
                 db::SqlError);
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("23505"), QStringLiteral("42P01")}));
    eventos.clear();

    // In one pass the load itself meets the dropped session. In the other, a statement on c
    // reconnects first, so the load's handle belongs to a session that has been replaced. Both
    // must throw ConnectionError and fire exactly one event.
    for (const bool reconectaAntes : {false, true}) {
        SCOPED_TRACE(reconectaAntes ? "another statement reconnected first"
                                    : "the load meets the drop");
        const long long pid = pidDaSessao(c);
        {
            db::BulkLoader carga(c, QStringLiteral("k"), {QStringLiteral("id")});
            carga.adiciona({2});
            derrubaSessao(c.parametros(), pid);
            // Stops the test if dropping the session failed fatally, since the passes below rely
            // on it.
            if (HasFatalFailure()) return;
            if (reconectaAntes) {
                EXPECT_EQ(
                    c.executa(QStringLiteral("select count(*) from k")).valor(0, 0).toLongLong(),
                    0);
            }
            EXPECT_THROW(carga.finaliza(), db::ConnectionError);
        }
        EXPECT_EQ(eventos, QStringList{QStringLiteral("conexao")});
        eventos.clear();
        // Row 2 was never stored, and c still works after the failed load.
        EXPECT_EQ(c.executa(QStringLiteral("select count(*) from k")).valor(0, 0).toLongLong(), 0);
    }
}

} // namespace
} // namespace qv::test
