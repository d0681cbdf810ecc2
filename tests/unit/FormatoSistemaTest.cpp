/*
 * Checks FormatoSistema's fixed day/month/year formats: date-time output, strict short-date
 * reading, and decimals with a comma and no trailing zeros.
 */
#include "platform/FormatoSistema.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

using namespace FormatoSistema;

// Milliseconds are dropped, not rounded: 23:05:09.999 prints as 23:05:09.
TEST(FormatoSistema, DataHoraUsaDataCurtaEHoraLonga) {
    const struct {
        QDateTime momento;
        std::string esperado;
    } casos[] = {
        {QDateTime(QDate(2026, 12, 12), QTime(10, 15, 3)), "12/12/2026 10:15:03"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0)), "02/01/2026 00:00:00"},
        {QDateTime(QDate(2026, 3, 4), QTime(23, 5, 9, 999)), "04/03/2026 23:05:09"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formataDataHora(c.momento).toStdString(), c.esperado);
}

// Only a two-digit day and month with a four-digit year and nothing around them are accepted, and
// calendar rules apply: 29/02 reads in 2024 but not in 2026.
TEST(FormatoSistema, LeDataCurta) {
    const struct {
        const char* texto;
        QDate esperada; // invalid: refused
    } casos[] = {
        {"01/01/2026", QDate(2026, 1, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"31/12/1999", QDate(1999, 12, 31)},
        {"29/02/2026", QDate()},
        {"32/01/2026", QDate()},
        {"01/13/2026", QDate()},
        {"2026-01-01", QDate()},
        {"1/1/2026", QDate()},
        {" 01/01/2026", QDate()},
        {"01/01/26", QDate()},
        {"", QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Both sides are compared as ISO text, so an invalid QDate on either side appears as an
        // empty string in the failure output.
        const QDate lida = lerDataCurta(QString::fromLatin1(c.texto));
        EXPECT_EQ(lida.toString(Qt::ISODate).toStdString(),
                  c.esperada.toString(Qt::ISODate).toStdString());
    }
}

TEST(FormatoSistema, DecimalSemZerosAVirgulaComoSeparador) {
    const struct {
        double valor;
        std::string esperado;
    } casos[] = {
        {2.5, "2,5"},       {300.0, "300"}, {60.0, "60"},       {0.0, "0"},
        {-2.5, "-2,5"},     {1.25, "1,25"}, {1234.5, "1234,5"}, // no thousands separator
        {0.1 + 0.2, "0,3"}, // binary noise beyond 15 digits is not shown
        {65535.0, "65535"},
    };
    // Streaming the double names the input of a failing case.
    for (const auto& c : casos)
        EXPECT_EQ(formataDecimal(c.valor).toStdString(), c.esperado) << c.valor;
}

} // namespace
} // namespace qv
