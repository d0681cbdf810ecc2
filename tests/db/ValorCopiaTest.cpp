/*
 * Checks that values read on the central database and bound as parameters into a second database
 * on the same server come back unchanged. `copia` reads a table through the layer and inserts each
 * row into `terminal_`. `textos` then has the server print every cell under a UTC session so both
 * sides can be compared as text, and `lerNaClasse` gives the layer's own comparison. Other tests
 * cover a date copied into a timestamp column, money read whatever `lc_monetary` the database has,
 * and a value the layer cannot parse raising an error that names its column.
 */
#include "support/TestDatabase.h"

#include "db/ClasseTipo.h"
#include "db/DataHora.h"
#include "db/DbError.h"
#include "db/ErroValorInvalido.h"

#include <cmath>

namespace qv::test {
namespace {

// Values read on one database and written into another, as every exporter
// and importer does. Run under TZ=UTC and TZ=America/Sao_Paulo: nothing here
// may depend on the host's zone.
class ValorCopiaTest : public DatabaseTest {
protected:
    // The early return stops a skipped or failed base setup from going on to the second database.
    // `terminal_` points at the extra database "qvterm", on the same server as `conexao()`.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        terminal_.defineParametros(parametrosServidor(bancoExtra(QStringLiteral("qvterm"))));
    }

    // Reads every row of the central table and inserts it into the terminal's
    // through bound parameters.
    void copia(const QString& tabela, const QStringList& colunas) {
        // The same column list builds both the select and the insert, so values line up by
        // position. `order by 1` gives a stable row order.
        const db::Result r = conexao().executa(QStringLiteral("select %1 from %2 order by 1")
                                                   .arg(colunas.join(QLatin1String(", ")), tabela));
        // Each column `c` gets a parameter named `:c`, so `p.define(c, ...)` below binds by the
        // column's own name.
        QStringList marcadores;
        for (const QString& c : colunas)
            marcadores << QLatin1Char(':') + c;
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(tabela, colunas.join(QLatin1String(", ")),
                                        marcadores.join(QLatin1String(", ")));
        for (int i = 0; i < r.linhas(); ++i) {
            db::Params p;
            // `r.valor(i, c)` is the layer's conversion of the central text into a QVariant.
            // Binding that QVariant, and not the server's text, is what these tests exercise.
            for (const QString& c : colunas)
                p.define(c, r.valor(i, c));
            terminal_.executa(insert, p);
        }
    }

    // The server's own text of every cell, in one session zone for both sides.
    static std::vector<QStringList> textos(db::Connection& c, const QString& sql) {
        // The text of a `timestamptz` depends on the session's zone. Setting UTC on both
        // connections lets equal instants print alike. The setting stays on the connection for the
        // rest of the test.
        c.executaSimples(QStringLiteral("set timezone = 'UTC'"));
        const db::Result r = c.executa(sql);
        std::vector<QStringList> linhas;
        for (int i = 0; i < r.linhas(); ++i) {
            QStringList l;
            for (int col = 0; col < r.colunas(); ++col)
                l << (r.nulo(i, col) ? QStringLiteral("NULL") : r.texto(i, col));
            linhas.push_back(l);
        }
        return linhas;
    }

    db::Connection terminal_{QStringLiteral("terminal")};
};

// Central and terminal print instants at different offsets, and the rows include daylight-saving
// edges. Each value must survive being read into a QVariant and bound again.
TEST_F(ValorCopiaTest, DatesAndTimesAroundDaylightSavingSwitchesArriveUnchanged) {
    const QString tabela = QStringLiteral("create table datas (id int primary key, d date, ts "
                                          "timestamp, tz timestamptz, h time, htz timetz)");
    conexao().executa(tabela);
    terminal_.executa(tabela);
    // The two sides print instants at different offsets; neither may matter.
    conexao().executaSimples(QStringLiteral("set timezone = 'America/Sao_Paulo'"));
    terminal_.executaSimples(QStringLiteral("set timezone = 'Asia/Kolkata'"));

    // Days daylight saving began in Sao Paulo (local midnight did not exist)
    // and ended (the hour before midnight happened twice), plus the edges.
    const char* linhas[][5] = {
        {"2018-11-04", "2018-11-04 00:00:00", "2018-11-04 00:30:00.123756-03", "00:00:00",
         "00:00:00-03"},
        {"2017-10-15", "2017-10-15 00:59:59.999999", "2017-10-15 01:00:00-02", "00:30:00",
         "00:30:00-02"},
        {"1987-10-25", "1987-10-25 00:30:00", "1987-10-25 00:30:00-03", "12:00:00",
         "12:00:00+05:30"},
        {"2016-10-16", "2016-10-16 00:15:00.5", "2016-10-16 01:15:00-02", "23:59:59.999999",
         "23:59:59-03:06:28"},
        {"2018-02-18", "2018-02-17 23:30:00", "2018-02-17 23:30:00-03", "23:30:00", "23:30:00-02"},
        {"2019-02-17", "2019-02-16 23:30:00", "2019-02-16 23:30:00-02", "24:00:00", "24:00:00+00"},
        {"1988-02-07", "1988-02-06 23:59:59", "1988-02-06 23:59:59-02", "00:00:00.000001",
         "00:00:00+14"},
        {"1900-01-01", "1900-01-01 00:00:00", "1900-01-01 00:00:00-03:06:28", "10:15:03.5",
         "10:15:03.5-03"},
        {"2026-12-12", "2026-12-12 10:15:03.123756", "2026-12-12 10:15:03.123756+00",
         "10:15:03.123756", "10:15:03+00"},
        {"0044-03-15 BC", "0044-03-15 12:00:00.5 BC", "0044-03-15 12:00:00+00 BC", "06:00:00",
         "06:00:00+01"},
        {"infinity", "infinity", "infinity", nullptr, nullptr},
        {"-infinity", "-infinity", "-infinity", nullptr, nullptr},
        {"5874897-12-31", "294276-12-31 23:59:59.999999", "1999-12-31 23:59:59.999999-03", nullptr,
         nullptr},
    };
    // Ids run 1, 2, 3 in table order. Each cell is bound as text for the server to parse. A
    // nullptr cell, such as the time columns of the last three rows, is bound as a null QVariant
    // and stored as NULL.
    int id = 0;
    for (const auto& l : linhas) {
        db::Params p{{QStringLiteral("id"), ++id}};
        const char* nomes[] = {"d", "ts", "tz", "h", "htz"};
        for (int c = 0; c < 5; ++c)
            p.define(QLatin1String(nomes[c]),
                     l[c] ? QVariant(QString::fromLatin1(l[c])) : QVariant());
        conexao().executa(QStringLiteral("insert into datas values (:id, :d, :ts, :tz, :h, :htz)"),
                          p);
    }

    copia(QStringLiteral("datas"),
          {QStringLiteral("id"), QStringLiteral("d"), QStringLiteral("ts"), QStringLiteral("tz"),
           QStringLiteral("h"), QStringLiteral("htz")});

    // The `::text` casts make the server render each value itself, so the comparison does not go
    // through the layer's reading.
    const QString sql = QStringLiteral(
        "select id, d::text, ts::text, tz::text, h::text, htz::text from datas order by id");
    const auto central = textos(conexao(), sql);
    const auto terminal = textos(terminal_, sql);
    ASSERT_EQ(terminal.size(), central.size());
    for (size_t i = 0; i < central.size(); ++i)
        EXPECT_EQ(terminal[i], central[i]);

    // The record copy's test for "unchanged": both sides read in the class
    // compare equal, row by row and column by column.
    const db::Result a = conexao().executa(QStringLiteral("select * from datas order by id"));
    const db::Result b = terminal_.executa(QStringLiteral("select * from datas order by id"));
    for (int i = 0; i < a.linhas(); ++i)
        for (int c = 1; c < a.colunas(); ++c) {
            SCOPED_TRACE(
                QStringLiteral("row %1 column %2").arg(i + 1).arg(a.nomeColuna(c)).toStdString());
            EXPECT_EQ(db::lerNaClasse(a.valor(i, c), db::ClasseTipo::DataHora),
                      db::lerNaClasse(b.valor(i, c), db::ClasseTipo::DataHora));
        }
}

TEST_F(ValorCopiaTest, ADateWrittenIntoATimestampColumnComparesEqualToItsMidnight) {
    // The terminal's column is a `timestamp` while the central one is a `date`. The copy binds a
    // date into a timestamp column, which the server stores at that day's midnight, e.g.
    // 2018-11-04 becomes "2018-11-04 00:00:00".
    conexao().executa(QStringLiteral("create table origem (id int primary key, dia date)"));
    terminal_.executa(QStringLiteral("create table origem (id int primary key, dia timestamp)"));
    conexao().executa(QStringLiteral(
        "insert into origem values (1, '2018-11-04'), (2, '1987-10-25'), (3, 'infinity')"));
    copia(QStringLiteral("origem"), {QStringLiteral("id"), QStringLiteral("dia")});

    const db::Result a = conexao().executa(QStringLiteral("select dia from origem order by id"));
    const db::Result b =
        terminal_.executa(QStringLiteral("select dia, dia::text from origem order by id"));
    ASSERT_EQ(b.linhas(), 3);
    EXPECT_EQ(b.texto(0, 1), QStringLiteral("2018-11-04 00:00:00"));
    EXPECT_EQ(b.texto(1, 1), QStringLiteral("1987-10-25 00:00:00"));
    for (int i = 0; i < 3; ++i) {
        // The central date, read in the terminal column's class, must equal the terminal's
        // timestamp. Each value must also differ from what a NULL reads as in that class, the zero
        // date-time, so no copied value collapses into it.
        const QVariant alvo = db::lerNaClasse(b.valor(i, 0), b.classeColuna(0));
        EXPECT_EQ(db::lerNaClasse(a.valor(i, 0), b.classeColuna(0)), alvo) << i;
        EXPECT_NE(db::lerNaClasse(QVariant(), b.classeColuna(0)), alvo)
            << "NULL is the zero date-time";
    }
}

// The database default for `lc_monetary` is changed, and a fresh connection must still read money
// values as the same numbers.
TEST_F(ValorCopiaTest, MoneyReadsTheSameWhateverTheDatabasesLcMonetary) {
    // A store's own locale when the server has it; otherwise any other one
    // than the C locale the connection asks for.
    QString usado;
    // The locales are tried in order. `alter database` raises `SqlError` when the server lacks the
    // locale, and the loop moves on to the next one. The first that succeeds is kept, and the
    // ASSERT fails the test when none did.
    for (const char* local :
         {"pt_BR.UTF-8", "pt_BR.utf8", "pt_BR", "de_DE.UTF-8", "C.UTF-8", "C.utf8"}) {
        try {
            conexao().executaSimples(QStringLiteral("alter database %1 set lc_monetary = '%2'")
                                         .arg(banco(), QLatin1String(local)));
            usado = QLatin1String(local);
            break;
        } catch (const db::SqlError&) {
        }
    }
    ASSERT_FALSE(usado.isEmpty());
    RecordProperty("lc_monetary", usado.toStdString());

    // The connection is opened after the `alter`, so a database default would apply to its
    // session. The check below shows it still runs with `lc_monetary` C.
    db::Connection nova;
    nova.defineParametros(parametros());
    EXPECT_EQ(nova.executa(QStringLiteral("select current_setting('lc_monetary')")).texto(0, 0),
              QStringLiteral("C"));
    // The values include a negative amount, zero, one negative cent and a value with many integer
    // digits. Each is cast through `numeric` to `money` and read back as a double.
    const db::Result r =
        nova.executa(QStringLiteral("select v::numeric::money from (values (1234.56), (-1234.56), "
                                    "(0), (-0.01), (92233720368547.75)) x(v)"));
    // Exact double equality holds only if the layer parses the money text into the same double as
    // these decimal literals.
    const double esperados[] = {1234.56, -1234.56, 0.0, -0.01, 92233720368547.75};
    ASSERT_EQ(r.linhas(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.valor(i, 0).toDouble(), esperados[i]) << r.texto(i, 0).toStdString();
}

// Under `datestyle 'SQL, DMY'` the server prints the date as "04/11/2018". The layer does not read
// that text, and must raise instead of returning an empty value.
TEST_F(ValorCopiaTest, AValueThatDoesNotConvertRaisesNamingColumnAndValue) {
    auto& c = conexao();
    // A script that changed the session's date style leaves text the layer
    // does not read: it must stop there, not turn the date into nothing.
    c.executaSimples(QStringLiteral("set datestyle = 'SQL, DMY'"));
    const db::Result r =
        c.executa(QStringLiteral("select 7 as codigo, '2018-11-04'::date as nascimento"));
    // The integer column is untouched by the date style and still reads as 7.
    EXPECT_EQ(r.valor(0, 0).toLongLong(), 7);
    try {
        // The error comes when the cell is read, not when the query runs. It carries the column
        // name and the raw text, which is then checked.
        const QVariant v = r.valor(0, QStringLiteral("nascimento"));
        ADD_FAILURE() << "read as " << v.toString().toStdString();
    } catch (const db::ErroValorInvalido& e) {
        EXPECT_EQ(e.coluna(), QStringLiteral("nascimento"));
        EXPECT_EQ(e.valor(), QStringLiteral("04/11/2018"));
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("nascimento")));
    }
}

} // namespace
} // namespace qv::test
