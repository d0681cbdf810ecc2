#include "persistence/DataJson.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(JsonData, LeNasPosicoesFixas) {
    const struct {
        const char* texto;
        const char* esperado; // "yyyy-MM-dd HH:mm:ss"; zero is 1899-12-30 00:00:00
    } casos[] = {
        {"2024-02-29 13:14:15", "2024-02-29 13:14:15"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"29/02/2024 13:14:15", "2024-02-29 13:14:15"},
        {"29/02/2024", "2024-02-29 00:00:00"},
        // The separators are not looked at; what follows the layout is ignored.
        {"2024x02y29T13:14:15.123-03:00", "2024-02-29 13:14:15"},
        {"29.02.2024", "2024-02-29 00:00:00"},
        // A time that is not valid falls back to the date alone.
        {"2024-02-29 24:00:00", "2024-02-29 00:00:00"},
        {"2024-02-29 12:60:00", "2024-02-29 00:00:00"},
        {"2024-02-29 1:2:3", "2024-02-29 00:00:00"},
        // No valid reading in either order.
        {"2024-02-30", "1899-12-30 00:00:00"},
        {"2023-02-29", "1899-12-30 00:00:00"},
        {"0000-01-01", "1899-12-30 00:00:00"},
        {"2024-13-01", "1899-12-30 00:00:00"},
        {"31/04/2024", "1899-12-30 00:00:00"},
        {"2024-1-01", "1899-12-30 00:00:00"},
        {"+024-01-01", "1899-12-30 00:00:00"},
        {" 2024-01-01", "1899-12-30 00:00:00"},
        {"2024-01-0", "1899-12-30 00:00:00"},
        {"", "1899-12-30 00:00:00"},
        {"abc", "1899-12-30 00:00:00"},
        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
        {"0001-01-01", "0001-01-01 00:00:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QDateTime lida = DataJson::le(QString::fromLatin1(c.texto));
        EXPECT_EQ(lida.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), c.esperado);
    }
}

TEST(JsonData, EscreveDataEHoraSoQuandoHa) {
    EXPECT_EQ(DataJson::escreve(QDateTime(QDate(2024, 2, 29), QTime(0, 0)))
                  .value_or(QStringLiteral("null"))
                  .toStdString(),
              "2024-02-29");
    EXPECT_EQ(DataJson::escreve(QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9)))
                  .value_or(QStringLiteral("null"))
                  .toStdString(),
              "2024-02-29 07:05:09");
    EXPECT_FALSE(DataJson::escreve(DataJson::zero()).has_value());
    EXPECT_FALSE(DataJson::escreve(QDateTime()).has_value());
    // A time property sits on the zero day and still has a value.
    EXPECT_EQ(DataJson::escreve(DataJson::deHora(QTime(10, 0)))
                  .value_or(QStringLiteral("null"))
                  .toStdString(),
              "1899-12-30 10:00:00");
}

// The parser's own results do not depend on the machine's time zone: no
// hour is skipped on a day that starts with a clock change.
TEST(JsonData, MeiaNoiteDeDiaComMudancaDeHorario) {
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    const QDateTime lida = DataJson::le(u"2018-11-04");
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    EXPECT_EQ(DataJson::escreve(lida).value_or(QStringLiteral("null")).toStdString(), "2018-11-04");
}

} // namespace
} // namespace qv
