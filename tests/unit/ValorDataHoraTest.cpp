/*
 * Checks qv::db::DataHora, the value the database layer gives for the server's date and time
 * types, against the ISO text the server prints. One group reads each kind of text with its
 * declared type and expects the same bytes back. It also reads the text through the overload with
 * no type, which must tell the type from the text's shape. Another group lists texts that must be
 * refused, and a prefix test feeds every cut of one long text in an exactly sized buffer. Ordering
 * cases compare values across types as the record copy does, and the last tests cover the QVariant
 * conversions to Qt types and the bytes textoDoParametro sends.
 */
#include "db/ClasseTipo.h"
#include "db/DataHora.h"
#include "db/ErroValorInvalido.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>

namespace qv::db {
// Google Test finds this PrintTo by argument-dependent lookup and uses it to show a DataHora in
// failure messages, printed as its own text.
void PrintTo(const DataHora& d, std::ostream* os) {
    *os << d.texto().constData();
}
} // namespace qv::db

namespace qv::test {
namespace {

using db::DataHora;
using T = DataHora::Tipo;

// Builds the values of the comparison table. An unreadable text records a non-fatal failure and
// yields the default DataHora, so the table stays complete and the bad row shows up as a failure
// instead of an empty optional being dereferenced.
DataHora dh(T tipo, const char* texto) {
    const auto d = DataHora::doTexto(tipo, QByteArrayView(texto));
    if (!d) ADD_FAILURE() << "not read: " << texto;
    return d.value_or(DataHora());
}

// Texts as the server prints them (DateStyle ISO); each must read and print
// back unchanged, since that is what a value copied to another database sends.
struct TextoDoServidor {
    T tipo;
    const char* texto;
};

class ValorDataHoraTexto : public ::testing::TestWithParam<TextoDoServidor> {};

// The typed read must keep the declared type and give back the exact bytes: for example
// "10:15:03.5+05:30" keeps its single fraction digit and its offset minutes. The untyped read must
// reach an equal value from the text alone.
TEST_P(ValorDataHoraTexto, ReadsAndPrintsBackUnchanged) {
    const auto d = DataHora::doTexto(GetParam().tipo, QByteArrayView(GetParam().texto));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->tipo(), GetParam().tipo);
    EXPECT_EQ(d->texto(), QByteArray(GetParam().texto));
    EXPECT_EQ(DataHora::doTexto(QByteArrayView(GetParam().texto)), d) << "told apart by its shape";
}

// The cases include BC years, year 5874897 for a date, year 294276 for a timestamp, both
// infinities, the time 24:00:00, one to six fraction digits, and offsets with minutes and with
// seconds.
INSTANTIATE_TEST_SUITE_P(
    ServidorIso, ValorDataHoraTexto,
    ::testing::Values(
        TextoDoServidor{T::Data, "2018-11-04"}, TextoDoServidor{T::Data, "1987-10-25"},
        TextoDoServidor{T::Data, "0044-03-15 BC"}, TextoDoServidor{T::Data, "5874897-12-31"},
        TextoDoServidor{T::Data, "infinity"}, TextoDoServidor{T::Data, "-infinity"},
        TextoDoServidor{T::Hora, "10:15:03.123756"}, TextoDoServidor{T::Hora, "24:00:00"},
        TextoDoServidor{T::Hora, "00:00:00"}, TextoDoServidor{T::HoraComFuso, "10:15:03.5+05:30"},
        TextoDoServidor{T::HoraComFuso, "10:15:03-03:06:28"},
        TextoDoServidor{T::Carimbo, "2018-11-04 00:00:00"},
        TextoDoServidor{T::Carimbo, "2018-11-04 00:30:00.123756"},
        TextoDoServidor{T::Carimbo, "2018-02-17 23:30:00.000001"},
        TextoDoServidor{T::Carimbo, "0044-03-15 12:00:00.5 BC"},
        TextoDoServidor{T::Carimbo, "294276-12-31 23:59:59.999999"},
        TextoDoServidor{T::Carimbo, "-infinity"},
        TextoDoServidor{T::CarimboComFuso, "2018-11-04 01:30:00-02"},
        TextoDoServidor{T::CarimboComFuso, "1900-01-01 00:00:00-03:06:28"},
        TextoDoServidor{T::CarimboComFuso, "2020-01-01 15:30:00.123756+05:30"},
        TextoDoServidor{T::CarimboComFuso, "0044-03-15 12:00:00+00 BC"},
        TextoDoServidor{T::CarimboComFuso, "infinity"}));

// Neither a malformed text nor a value of another type reads; truncated and
// overlong pieces are refused without reading past the text.
class ValorDataHoraRecusa : public ::testing::TestWithParam<TextoDoServidor> {};

// Only the absence of a value is checked; each case's type is the type the text is read as.
TEST_P(ValorDataHoraRecusa, TextIsRefused) {
    EXPECT_FALSE(DataHora::doTexto(GetParam().tipo, QByteArrayView(GetParam().texto)).has_value());
}

// Refused here: a day past the month's end, as in non-leap 2018-02-29; year 0000; a trailing
// space, even after BC; "Infinity" with a capital; infinity for a time; 24:00 with any fraction; a
// seventh fraction digit; an offset where the type has none, or none where it needs one; offset
// hour 16; and offsets cut short or with a fourth part.
INSTANTIATE_TEST_SUITE_P(
    Malformados, ValorDataHoraRecusa,
    ::testing::Values(
        TextoDoServidor{T::Data, ""}, TextoDoServidor{T::Data, "2018-11-0"},
        TextoDoServidor{T::Data, "2018-13-01"}, TextoDoServidor{T::Data, "2018-02-29"},
        TextoDoServidor{T::Data, "0000-01-01"}, TextoDoServidor{T::Data, "18-11-04"},
        TextoDoServidor{T::Data, "2018-11-04 "}, TextoDoServidor{T::Data, "2018-11-04 BC "},
        TextoDoServidor{T::Data, "04/11/2018"}, TextoDoServidor{T::Data, "Infinity"},
        TextoDoServidor{T::Data, "2018-11-04 00:00:00"}, TextoDoServidor{T::Hora, "infinity"},
        TextoDoServidor{T::Hora, "25:00:00"}, TextoDoServidor{T::Hora, "24:00:00.000001"},
        TextoDoServidor{T::Hora, "10:60:00"}, TextoDoServidor{T::Hora, "10:15:03."},
        TextoDoServidor{T::Hora, "10:15:03.1234567"}, TextoDoServidor{T::Hora, "10:15"},
        TextoDoServidor{T::Hora, "10:15:03+01"}, TextoDoServidor{T::HoraComFuso, "10:15:03"},
        TextoDoServidor{T::Carimbo, "2018-11-04 24:00:00"},
        TextoDoServidor{T::Carimbo, "2018-11-04"},
        TextoDoServidor{T::Carimbo, "2018-11-04 00:00:00+00"},
        TextoDoServidor{T::CarimboComFuso, "2018-11-04 00:00:00"},
        TextoDoServidor{T::CarimboComFuso, "2018-11-04 00:00:00+16"},
        TextoDoServidor{T::CarimboComFuso, "2018-11-04 00:00:00-"},
        TextoDoServidor{T::CarimboComFuso, "2018-11-04 00:00:00-03:6"},
        TextoDoServidor{T::CarimboComFuso, "2018-11-04 00:00:00-03:06:28:00"}));

TEST(ValorDataHoraLeitura, EveryPrefixOfALongTextIsReadInsideItsBounds) {
    // Each prefix sits in a buffer of exactly its size, so a read past the end
    // shows under AddressSanitizer; only the prefixes that are values by
    // themselves read.
    const char* completo = "0044-03-15 12:00:00.123456-03:06:28 BC";
    // The text is 38 bytes, and the loop runs from the empty prefix up to and including the whole
    // text.
    const size_t n = std::strlen(completo);
    for (size_t tamanho = 0; tamanho <= n; ++tamanho) {
        // The empty prefix still gets a one-byte buffer, since the view below carries its own size
        // of 0.
        const auto copia = std::make_unique<char[]>(std::max<size_t>(tamanho, 1));
        std::memcpy(copia.get(), completo, tamanho);
        // The view is given its length because the copy has no terminating zero after the prefix.
        // The untyped read picks the type from the shape.
        const auto lido = DataHora::doTexto(QByteArrayView(copia.get(), qsizetype(tamanho)));
        // Traced on the text: 10 is the date alone and 19 the timestamp. 21 to 26 are one to six
        // fraction digits, while 20 ends in a bare dot. 29 is the offset hour, 32 and 35 add
        // offset minutes and seconds, and n is the whole text with BC. 36 and 37 end in a space or
        // a lone B and are refused.
        const bool valido = tamanho == 10 || tamanho == 19 || (tamanho >= 21 && tamanho <= 26) ||
                            tamanho == 29 || tamanho == 32 || tamanho == 35 || tamanho == n;
        EXPECT_EQ(lido.has_value(), valido) << tamanho;
        // Only the full text is checked to print back, since it is the one prefix holding every
        // piece.
        if (lido && tamanho == n) {
            EXPECT_EQ(lido->texto(), QByteArray(completo));
        }
    }
}

// The record copy compares a source and a target value read in the target
// column's class.
struct Comparacao {
    DataHora a, b;
    int esperado; // a <=> b
    const char* porque;
};

class ValorDataHoraComparacao : public ::testing::TestWithParam<Comparacao> {};

// One sign drives four checks, so ==, < and the reversed < must agree with each other. Equality of
// the values wrapped in QVariant must also match DataHora's own.
TEST_P(ValorDataHoraComparacao, ComparesAsTheRecordCopyNeeds) {
    const Comparacao& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.esperado == 0) << c.porque;
    EXPECT_EQ(c.a < c.b, c.esperado < 0) << c.porque;
    // Parsed as c.b < c.a compared with c.esperado > 0.
    EXPECT_EQ(c.b<c.a, c.esperado> 0) << c.porque;
    EXPECT_EQ(QVariant::fromValue(c.a) == QVariant::fromValue(c.b), c.esperado == 0) << c.porque;
}

// Across types, a date equals its midnight. A zoned timestamp compares instants against another
// zoned one, but compares at its own printed time against a wall-clock timestamp. A time with
// offset keeps its offset, so 10:00+01 is after 09:00+00. The default DataHora equals both the
// time 00:00:00 and the date 1899-12-30.
INSTANTIATE_TEST_SUITE_P(
    Classe, ValorDataHoraComparacao,
    ::testing::Values(
        Comparacao{dh(T::Data, "2018-11-04"), dh(T::Data, "2017-10-15"), 1,
                   "two DST-start days differ"},
        Comparacao{dh(T::Data, "2018-11-04"), dh(T::Carimbo, "2018-11-04 00:00:00"), 0,
                   "date is midnight"},
        Comparacao{dh(T::Data, "2018-11-04"), dh(T::Carimbo, "2018-11-04 00:00:00.000001"), -1,
                   "to the microsecond"},
        Comparacao{dh(T::Carimbo, "2026-12-12 10:15:03.123756"),
                   dh(T::Carimbo, "2026-12-12 10:15:03.124"), -1, "microseconds are not rounded"},
        Comparacao{dh(T::CarimboComFuso, "2018-11-04 01:30:00-02"),
                   dh(T::CarimboComFuso, "2018-11-04 03:30:00+00"), 0,
                   "instants, whatever the offset printed"},
        Comparacao{dh(T::CarimboComFuso, "2018-11-04 01:30:00-02"),
                   dh(T::Carimbo, "2018-11-04 01:30:00"), 0,
                   "zoned against wall clock: at its own offset"},
        Comparacao{dh(T::CarimboComFuso, "2018-11-04 01:30:00-02"),
                   dh(T::Carimbo, "2018-11-04 03:30:00"), -1,
                   "not converted to UTC against a wall clock"},
        Comparacao{dh(T::HoraComFuso, "10:00:00+01"), dh(T::HoraComFuso, "09:00:00+00"), 1,
                   "timetz keeps its offset"},
        Comparacao{dh(T::Hora, "00:00:00"), DataHora(), 0, "a time lies on the zero date"},
        Comparacao{dh(T::Data, "1899-12-30"), DataHora(), 0,
                   "the zero date-time is what NULL reads as"},
        Comparacao{dh(T::Hora, "24:00:00"), dh(T::Hora, "00:00:00"), 1,
                   "24:00 is the end of the day"},
        Comparacao{dh(T::Data, "infinity"), dh(T::CarimboComFuso, "infinity"), 0,
                   "infinities of one sign"},
        Comparacao{dh(T::Data, "-infinity"), dh(T::Data, "infinity"), -1, "opposite infinities"},
        Comparacao{dh(T::Carimbo, "294276-12-31 23:59:59.999999"), dh(T::Carimbo, "infinity"), -1,
                   "the last timestamp is finite"},
        Comparacao{dh(T::Data, "0044-03-15 BC"), dh(T::Data, "0044-03-15"), -1, "BC comes first"}));

TEST(ValorDataHoraQDateTime, ConvertsWithoutTheHostZone) {
    // A local midnight did not exist on these days in America/Sao_Paulo.
    for (const char* dia : {"2018-11-04", "2017-10-15", "1987-10-25"}) {
        SCOPED_TRACE(dia);
        // Through QVariant a date becomes its midnight with the date unchanged, even on days whose
        // local midnight was skipped, and toDate agrees with it.
        const QVariant v = QVariant::fromValue(dh(T::Data, dia));
        const QDateTime m = v.toDateTime();
        ASSERT_TRUE(m.isValid());
        EXPECT_EQ(m.date(), QDate::fromString(QString::fromLatin1(dia), Qt::ISODate));
        EXPECT_EQ(m.time(), QTime(0, 0));
        EXPECT_EQ(v.toDate(), m.date());
    }
    const QDateTime carimbo =
        QVariant::fromValue(dh(T::Carimbo, "2018-11-04 00:30:00.123756")).toDateTime();
    // 123756 microseconds become 123 milliseconds: the extra digits are dropped, not rounded up to
    // 124.
    EXPECT_EQ(carimbo.time(), QTime(0, 30, 0, 123));
    const QDateTime zonado =
        QVariant::fromValue(dh(T::CarimboComFuso, "1900-01-01 00:00:00-03:06:28")).toDateTime();
    // A zoned value converts to its instant: 00:00:00 at -03:06:28 is 03:06:28 UTC.
    EXPECT_EQ(zonado.toUTC(), QDateTime(QDate(1900, 1, 1), QTime(3, 6, 28), QTimeZone::utc()));
    const QDateTime alemDe14h =
        QVariant::fromValue(dh(T::CarimboComFuso, "1844-12-30 23:59:59-15:56")).toDateTime();
    // An offset beyond 14 hours still converts: 23:59:59 plus 15:56 is 15:55:59 on the next day in
    // UTC.
    EXPECT_EQ(alemDe14h, QDateTime(QDate(1844, 12, 31), QTime(15, 55, 59), QTimeZone::utc()));
    // An infinity has no QDateTime, so the conversion gives an invalid one.
    EXPECT_FALSE(QVariant::fromValue(dh(T::Carimbo, "infinity")).toDateTime().isValid());
    // Converting to text keeps the server's form with BC instead of Qt's date format.
    EXPECT_EQ(QVariant::fromValue(dh(T::Data, "0044-03-15 BC")).toString(),
              QStringLiteral("0044-03-15 BC"));
}

// What a parameter sends, for the values the server gives and for the Qt
// types that callers build by hand.
TEST(ValorDataHoraParametro, SendsTextTheServerReadsBackToTheSameValue) {
    // Each case pairs a value with the exact bytes expected, both for DataHora values and for
    // plain Qt date types.
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant::fromValue(dh(T::Data, "2018-11-04")), "2018-11-04"},
        {QVariant::fromValue(dh(T::Carimbo, "2018-11-04 00:30:00.123756")),
         "2018-11-04 00:30:00.123756"},
        {QVariant::fromValue(dh(T::CarimboComFuso, "1900-01-01 00:00:00-03:06:28")),
         "1900-01-01 00:00:00-03:06:28"},
        {QVariant::fromValue(dh(T::Data, "-infinity")), "-infinity"},
        {QDateTime(QDate(2026, 12, 12), QTime(10, 15, 3, 250), QTimeZone::utc()),
         "2026-12-12 10:15:03.25+00"},
        {QDateTime(QDate(2026, 12, 12), QTime(10, 15, 3), QTimeZone(-3 * 3600)),
         "2026-12-12 10:15:03-03"},
        {QDate(2018, 11, 4), "2018-11-04"},
        {QTime(23, 59, 59, 999), "23:59:59.999"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Qt values print in the same ISO shape. A fraction of 250 ms gives ".25", a UTC QDateTime
        // gets "+00", a fixed offset of minus 3 hours gets "-03", and 999 ms gives ".999".
        EXPECT_EQ(db::textoDoParametro(c.valor), QByteArray(c.texto));
    }
    // A date that is not one is refused, never sent as empty text.
    for (const QVariant& invalido : {QVariant(QDateTime()), QVariant(QDate()), QVariant(QTime())})
        EXPECT_THROW(db::textoDoParametro(invalido), db::ErroValorInvalido);
}

} // namespace
} // namespace qv::test
