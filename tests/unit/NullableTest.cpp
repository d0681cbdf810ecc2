/*
 * Runs one typed test over nine value types to check Nullable's empty and filled states, text,
 * variant round trip, equality and pointer assignment. Each Exemplo specialization supplies a
 * sample value and its expected text. Further tests cover conversion from variants of other types
 * and the exact error messages. Texts use day/month/year dates, a comma decimal separator, True
 * for booleans and Null for an empty wrapper.
 */
#include "persistence/Nullable.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

template <class T> class NullableTipos : public testing::Test {};

// A value of each of the nine types and its text.
template <class T> struct Exemplo;
template <> struct Exemplo<qint32> {
    static qint32 valor() { return -7; }
    static constexpr const char* texto = "-7";
};
template <> struct Exemplo<qint64> {
    // 1 << 40 is 1099511627776, larger than any qint32 can hold.
    static qint64 valor() { return 1LL << 40; }
    static constexpr const char* texto = "1099511627776";
};
template <> struct Exemplo<QString> {
    static QString valor() { return QStringLiteral("açaí"); }
    static constexpr const char* texto = "açaí";
};
template <> struct Exemplo<QDateTime> {
    static QDateTime valor() { return QDateTime(QDate(2026, 12, 12), QTime(10, 15, 3)); }
    static constexpr const char* texto = "12/12/2026 10:15:03";
};
template <> struct Exemplo<QDate> {
    static QDate valor() { return QDate(2026, 1, 2); }
    static constexpr const char* texto = "02/01/2026";
};
template <> struct Exemplo<QTime> {
    static QTime valor() { return QTime(23, 5, 9); }
    static constexpr const char* texto = "23:05:09";
};
template <> struct Exemplo<Moeda> {
    // daEscala counts in units of the fourth decimal: -12345 is -1.2345, printed with a comma.
    static Moeda valor() { return Moeda::daEscala(-12345); }
    static constexpr const char* texto = "-1,2345";
};
template <> struct Exemplo<double> {
    static double valor() { return 2.5; }
    static constexpr const char* texto = "2,5";
};
template <> struct Exemplo<bool> {
    static bool valor() { return true; }
    static constexpr const char* texto = "True";
};

using Nove = testing::Types<qint32, qint64, QString, QDateTime, QDate, QTime, Moeda, double, bool>;
TYPED_TEST_SUITE(NullableTipos, Nove);

TYPED_TEST(NullableTipos, Regras) {
    using T = TypeParam;
    using N = Nullable<T>;
    const T valor = Exemplo<T>::valor();

    // An empty wrapper still returns T{} from valor() and valorOuPadrao(); valorOuPadrao with an
    // argument returns that argument.
    const N vazio;
    EXPECT_FALSE(vazio.temValor());
    EXPECT_EQ(vazio.valor(), T{});
    EXPECT_EQ(vazio.valorOuPadrao(), T{});
    EXPECT_EQ(vazio.valorOuPadrao(valor), valor);
    EXPECT_EQ(vazio.texto().toStdString(), "Null");
    EXPECT_TRUE(vazio.paraVariant().isNull());

    const N cheio(valor);
    EXPECT_TRUE(cheio.temValor());
    EXPECT_EQ(cheio.valor(), valor);
    EXPECT_EQ(cheio.valorOuPadrao(T{}), valor);
    EXPECT_EQ(cheio.texto().toStdString(), Exemplo<T>::texto);
    EXPECT_EQ(cheio.paraVariant().template value<T>(), valor);

    // Variant in both directions; null and empty variants give no value.
    EXPECT_EQ(N::deVariant(cheio.paraVariant()), cheio);
    EXPECT_FALSE(N::deVariant(QVariant()).temValor());
    EXPECT_FALSE(N::deVariant(vazio.paraVariant()).temValor());

    // Equal when both are empty or both hold equal values.
    EXPECT_EQ(N(), N());
    EXPECT_EQ(N(valor), N(valor));
    EXPECT_NE(N(valor), N());
    EXPECT_NE(N(), N(valor));
    // An empty one with the default value is still not equal to that value.
    EXPECT_NE(N(), N(T{}));

    // atribuiPonteiro accepts only nullptr, which empties the wrapper; any other pointer throws
    // Erro with the fixed message checked below.
    N atribuido(valor);
    atribuido.atribuiPonteiro(nullptr);
    EXPECT_FALSE(atribuido.temValor());
    EXPECT_EQ(atribuido.valor(), T{});
    // Assigning a T fills the wrapper; assigning nullptr empties it again.
    atribuido = valor;
    atribuido = nullptr;
    EXPECT_FALSE(atribuido.temValor());
    const int qualquer = 0;
    try {
        atribuido.atribuiPonteiro(&qualquer);
        FAIL() << "no error";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.mensagem().toStdString(),
                  "Cannot assigned non-null pointer to nullable type.");
    }
}

TEST(Nullable, ConverteVariantDeOutroTipo) {
    // Text is parsed, doubles are rounded, and a date-time text given to NullableTime keeps only
    // its time part.
    EXPECT_EQ(NullableInteger::deVariant(QStringLiteral("42")).valor(), 42);
    EXPECT_EQ(NullableInteger::deVariant(2.5).valor(), 2); // halves to even
    EXPECT_EQ(NullableInteger::deVariant(3.5).valor(), 4);
    EXPECT_EQ(NullableInt64::deVariant(QVariant::fromValue(qint64(1) << 62)).valor(), qint64(1)
                                                                                          << 62);
    EXPECT_EQ(NullableString::deVariant(7).valor().toStdString(), "7");
    EXPECT_EQ(NullableDouble::deVariant(QStringLiteral("0.25")).valor(), 0.25);
    // 1.23456 rounds to four decimals, 1.2346, which is stored as 12346.
    EXPECT_EQ(NullableCurrency::deVariant(QStringLiteral("1.23456")).valor(),
              Moeda::daEscala(12346));
    EXPECT_EQ(NullableBoolean::deVariant(QStringLiteral("false")).valor(), false);
    EXPECT_EQ(NullableDate::deVariant(QStringLiteral("2024-02-29")).valor(), QDate(2024, 2, 29));
    EXPECT_EQ(NullableTime::deVariant(QStringLiteral("2024-02-29 08:30:00")).valor(), QTime(8, 30));
    // An empty text is a value, not null.
    EXPECT_TRUE(NullableString::deVariant(QString()).temValor());

    // Each message names the source variant type and the target type. Out-of-range numbers such as
    // 2^40 or 1e300 fail for Integer instead of being truncated. When inteiro is false the row
    // goes to NullableDateTime, yet the message names Date.
    const struct {
        QVariant variant;
        std::string mensagem;
        bool inteiro; // else Date
    } falhas[] = {
        {QStringLiteral("x"),
         "Could not convert variant of type (UnicodeString) into type (Integer)", true},
        {QVariant::fromValue(qint64(1) << 40),
         "Could not convert variant of type (Int64) into type (Integer)", true},
        {1e300, "Could not convert variant of type (Double) into type (Integer)", true},
        {QStringLiteral("amanhã"),
         "Could not convert variant of type (UnicodeString) into type (Date)", false},
        {true, "Could not convert variant of type (Boolean) into type (Date)", false},
    };
    for (const auto& f : falhas) {
        try {
            if (f.inteiro)
                NullableInteger::deVariant(f.variant);
            else
                NullableDateTime::deVariant(f.variant);
            // Reached only when no exception was thrown; ADD_FAILURE lets the loop go on to the
            // remaining rows.
            ADD_FAILURE() << "no error for " << f.mensagem;
        } catch (const Erro& erro) {
            EXPECT_EQ(erro.mensagem().toStdString(), f.mensagem);
        }
    }
}

TEST(Nullable, InteiroDeVariantNuloViraNuloEImprimeNull) {
    // A variant holding nullptr counts as null, not as a conversion failure.
    const NullableInteger n = NullableInteger::deVariant(QVariant::fromValue(nullptr));
    EXPECT_FALSE(n.temValor());
    EXPECT_TRUE(n.paraVariant().isNull());
    EXPECT_EQ(n.texto().toStdString(), "Null");
}

} // namespace
} // namespace qv
