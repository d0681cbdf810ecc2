/*
 * Checks the conversions between the server's text and QVariant. valorDoTexto reads a field by its
 * type OID, textoDoParametro builds a parameter's bytes, and lerNaClasse converts a value into a
 * column's ClasseTipo. A text that is no value of its type must raise db::ErroValorInvalido
 * carrying that text, and a value with no meaning in the target class must raise one naming the
 * column. Text is decoded and encoded with the connection's CodificacaoTexto, UTF-8 when none is
 * given.
 */
#include "db/ClasseTipo.h"
#include "db/DataHora.h"
#include "db/ErroValorInvalido.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace qv::test {
namespace {

using db::ClasseTipo;
using db::CodificacaoTexto;

// Type OIDs of the server's catalog.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat8 = 701,
    kMoney = 790,
    kDate = 1082,
    kTimestamp = 1114,
    kNumeric = 1700,
    kUuid = 2950,
};

// Reads one field as the server sends it, as pointer and length, under the given codec.
QVariant doServidor(unsigned oid, QByteArrayView texto,
                    CodificacaoTexto c = CodificacaoTexto::Utf8) {
    return db::valorDoTexto(oid, texto.data(), int(texto.size()), c);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Integer types, int2 included, all read as qlonglong, and int8 is tried at both ends. bool reads
// from "t" and "f", and float8 accepts the "Infinity" spelling. money handles "$", grouping commas
// and parentheses for negatives. bytea reads both hex and escape forms, where a doubled backslash
// is one backslash and "\000" a zero byte. numeric stays a QString so no digit is lost.
TEST(ValorTextoServidor, ReadsEveryClassExactly) {
    const struct {
        unsigned oid;
        QByteArrayView texto;
        QVariant esperado;
    } casos[] = {
        {kInt8, "9223372036854775807", qlonglong(9223372036854775807LL)},
        {kInt8, "-9223372036854775808", std::numeric_limits<qlonglong>::min()},
        {kInt2, "-3", qlonglong(-3)},
        {kBool, "t", true},
        {kBool, "f", false},
        {kFloat8, "0.1", 0.1},
        {kFloat8, "-1e+300", -1e300},
        {kFloat8, "5e-324", 5e-324},
        {kFloat8, "Infinity", kInf},
        {kFloat8, "-Infinity", -kInf},
        // money under lc_monetary=C, which the connection sets.
        {kMoney, "$1,234.56", 1234.56},
        {kMoney, "-$1,234.56", -1234.56},
        {kMoney, "$0.00", 0.0},
        {kMoney, "($5.10)", -5.1},
        {kMoney, "-$92,233,720,368,547,758.08", -92233720368547758.08},
        {kBytea, "\\x00ff5c", QByteArray::fromHex("00ff5c")},
        {kBytea, "a\\\\b\\000c", QByteArray("a\\b\0c", 5)},
        {kNumeric, "12345678901234567890.123456789",
         QStringLiteral("12345678901234567890.123456789")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toByteArray().toStdString());
        EXPECT_EQ(doServidor(c.oid, c.texto), c.esperado);
    }
    // NaN is checked apart, since it never equals itself.
    EXPECT_TRUE(std::isnan(doServidor(kFloat8, "NaN").toDouble()));
}

// Refused: int8 one past its maximum, a fraction, empty text or a leading space for int4, "true"
// for bool, a decimal comma, non-C money formats or broken grouping, odd or non-hex bytea digits,
// and an unknown escape.
TEST(ValorTextoServidor, TextThatIsNoValueRaisesWithTheValue) {
    const struct {
        unsigned oid;
        const char* texto;
    } casos[] = {
        {kInt4, "abc"},         {kInt8, "9223372036854775808"},
        {kInt4, "12.5"},        {kInt4, ""},
        {kInt4, " 7"},          {kBool, "true"},
        {kFloat8, "1,5"},       {kMoney, "R$ 1.234,56"},
        {kMoney, "1.234,56 €"}, {kMoney, "$1,,234.00"},
        {kMoney, "$"},          {kMoney, "$1."},
        {kDate, "04/11/2018"},  {kTimestamp, "2018-11-04T"},
        {kBytea, "\\xZZ"},      {kBytea, "\\x0"},
        {kBytea, "a\\9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // A read that returns is a failure; an exception of any other type fails the test too.
        try {
            const QVariant lido = doServidor(c.oid, c.texto);
            ADD_FAILURE() << "read as " << lido.toString().toStdString();
        } catch (const db::ErroValorInvalido& e) {
            // The error keeps the text as sent and quotes it in its message.
            EXPECT_EQ(e.valor(), QString::fromUtf8(c.texto));
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.texto)));
        }
    }
}

TEST(ValorTextoCodificacao, TextIsDecodedAndEncodedWithTheConnectionsCodec) {
    const auto w1252 = CodificacaoTexto::Windows1252;
    // Under Windows-1252 each high byte is one character. The uuid field, given to the Outro class
    // per the case's note, is decoded the same way.
    EXPECT_EQ(doServidor(kText, "Fun\xE7\xE3o", w1252), QStringLiteral("Função"));
    EXPECT_EQ(doServidor(kUuid, "A\xE7\xE3o", w1252), QStringLiteral("Ação"))
        << "the Outro class too";
    // With no codec given, UTF-8 applies, so two bytes make one character.
    EXPECT_EQ(doServidor(kText, "P\xC3\xA3o"), QStringLiteral("Pão"));

    // Encoding back gives one byte per accented character.
    EXPECT_EQ(db::textoDoParametro(QStringLiteral("Pão de Açúcar"), w1252),
              QByteArray("P\xE3o de A\xE7\xFA"
                         "car"));
    EXPECT_EQ(db::textoDoParametro(QStringLiteral("Pão de Açúcar")),
              QStringLiteral("Pão de Açúcar").toUtf8());
    const QByteArray vazio = db::textoDoParametro(QString(""), w1252);
    EXPECT_FALSE(vazio.isNull()) << "an empty text is not NULL";
    try {
        // A character the codec has no byte for refuses the whole text, and the error carries that
        // text unchanged.
        db::textoDoParametro(QStringLiteral("Açúcar 日本"), w1252);
        ADD_FAILURE() << "a character without a byte was sent";
    } catch (const db::ErroValorInvalido& e) {
        EXPECT_EQ(e.valor(), QStringLiteral("Açúcar 日本"));
    }
}

// "12.00" and 2.0 read as integers because they are whole, and "yes" reads as true. A text
// timestamp becomes a DataHora with microseconds since midnight: 30 minutes is 1,800,000,000. An
// invalid QVariant reads as its class's zero, except under Outro, where it stays invalid.
TEST(ValorTextoNaClasse, ReadsInTheTargetsClass) {
    const struct {
        QVariant valor;
        ClasseTipo classe;
        QVariant esperado;
    } casos[] = {
        {QStringLiteral("12"), ClasseTipo::Inteiro, qlonglong(12)},
        {QStringLiteral("12.00"), ClasseTipo::Inteiro, qlonglong(12)},
        {2.0, ClasseTipo::Inteiro, qlonglong(2)},
        {QStringLiteral("1.5"), ClasseTipo::Flutuante, 1.5},
        {qlonglong(3), ClasseTipo::Flutuante, 3.0},
        {QStringLiteral("yes"), ClasseTipo::Logico, true},
        {qlonglong(0), ClasseTipo::Logico, false},
        {QDate(2018, 11, 4), ClasseTipo::DataHora,
         QVariant::fromValue(db::DataHora::data(QDate(2018, 11, 4)))},
        {QStringLiteral("2018-11-04 00:30:00"), ClasseTipo::DataHora,
         QVariant::fromValue(db::DataHora::carimbo(QDate(2018, 11, 4), 30 * 60 * 1'000'000LL))},
        {QVariant(), ClasseTipo::DataHora, QVariant::fromValue(db::DataHora())},
        {QVariant(), ClasseTipo::Inteiro, qlonglong(0)},
        {QVariant(), ClasseTipo::Texto, QString()},
        {QVariant(), ClasseTipo::Outro, QVariant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(db::lerNaClasse(c.valor, c.classe, QStringLiteral("coluna")), c.esperado);
    }
    // lerNaClasse is called here without a column name; NaN is compared with isnan because it
    // equals nothing.
    EXPECT_TRUE(
        std::isnan(db::lerNaClasse(QStringLiteral("NaN"), ClasseTipo::Flutuante).toDouble()));
}

// 12.5, NaN and 1e300 have no integer value, and neither does a DataHora. "talvez" is no boolean,
// and a plain number is no date.
TEST(ValorTextoNaClasse, AValueWithoutMeaningInTheClassRaisesNamingTheColumn) {
    const struct {
        QVariant valor;
        ClasseTipo classe;
    } casos[] = {
        {QStringLiteral("abc"), ClasseTipo::Inteiro},
        {QStringLiteral("12.5"), ClasseTipo::Inteiro},
        {std::nan(""), ClasseTipo::Inteiro},
        {1e300, ClasseTipo::Inteiro},
        {QVariant::fromValue(db::DataHora()), ClasseTipo::Inteiro},
        {QStringLiteral("talvez"), ClasseTipo::Logico},
        {QStringLiteral("1,5"), ClasseTipo::Flutuante},
        {QStringLiteral("04/11/2018"), ClasseTipo::DataHora},
        {qlonglong(5), ClasseTipo::DataHora},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        try {
            db::lerNaClasse(c.valor, c.classe, QStringLiteral("idade"));
            ADD_FAILURE() << "converted";
        } catch (const db::ErroValorInvalido& e) {
            // The column passed in must come back in coluna() and in the message. The value must
            // be non-empty even for NaN or a DataHora.
            EXPECT_EQ(e.coluna(), QStringLiteral("idade"));
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("idade")));
            EXPECT_FALSE(e.valor().isEmpty());
        }
    }
}

} // namespace
} // namespace qv::test
