/*
 * Checks the command line without any database. Accepted argument forms must yield the expected
 * day and folder. Rejected ones must exit with 2, print nothing to standard output and show the
 * usage on standard error. A last test fixes the single spelling of an exact amount and its
 * display form.
 */
#include "app/ConferenciaLinhaDeComando.h"
#include "conferencia/AgregadoConferencia.h"
#include "conferencia/OpcoesConferencia.h"
#include "conferencia/RelatorioConferencia.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qv::test {
namespace {

using Resto = std::vector<std::string>;

// Puts the program name in front as argument zero, as the parser receives it.
QStringList argumentos(const Resto& resto) {
    QStringList a{QStringLiteral("QuorvanteRevezezidiDAR")};
    for (const std::string& r : resto)
        a << QString::fromStdString(r);
    return a;
}

struct CasoAceito {
    Resto args;
    QDate desde;
    // Empty when no --pasta is given; the test then expects an empty QString.
    const char* pasta;
};

class ConferenciaOpcoesAceitas : public ::testing::TestWithParam<CasoAceito> {};

TEST_P(ConferenciaOpcoesAceitas, ReadsTheDayAndTheFolder) {
    const LeituraOpcoes l = leOpcoesConferencia(argumentos(GetParam().args));
    ASSERT_TRUE(l.opcoes.has_value()) << l.erro.toStdString();
    EXPECT_EQ(l.opcoes->desde, GetParam().desde);
    EXPECT_EQ(l.opcoes->pasta, QString::fromUtf8(GetParam().pasta));
}

// Options may come in any order, as "--opcao valor" or "--opcao=valor", with dates as dd/MM/yyyy;
// without --desde the day is an invalid QDate.
INSTANTIATE_TEST_SUITE_P(
    Formas, ConferenciaOpcoesAceitas,
    ::testing::Values(CasoAceito{{"--conferir"}, QDate(), ""},
                      CasoAceito{{"--conferir", "--desde", "01/12/2026"}, QDate(2026, 12, 1), ""},
                      CasoAceito{{"--desde=29/02/2028", "--conferir", "--pasta=/tmp/loja"},
                                 QDate(2028, 2, 29),
                                 "/tmp/loja"},
                      CasoAceito{{"--pasta", "/tmp/a b", "--conferir"}, QDate(), "/tmp/a b"}));

class ConferenciaOpcoesRecusadas : public ::testing::TestWithParam<Resto> {};

// The same arguments are checked twice: once by the parser directly and once through
// executaConferencia, which must not reach standard output.
TEST_P(ConferenciaOpcoesRecusadas, ExitCodeTwoWithTheReasonAndTheUsage) {
    EXPECT_FALSE(leOpcoesConferencia(argumentos(GetParam())).opcoes.has_value());
    std::FILE* saida = std::tmpfile();
    std::FILE* erros = std::tmpfile();
    ASSERT_TRUE(saida && erros);
    EXPECT_EQ(executaConferencia(argumentos(GetParam()), saida, erros), 2);
    // A position of zero means nothing at all was written to standard output.
    EXPECT_EQ(std::ftell(saida), 0);
    std::rewind(erros);
    // Zeroed and filled with at most 511 bytes, so only the start of standard error is searched
    // for the usage line.
    char texto[512] = {};
    const size_t lidos = std::fread(texto, 1, sizeof texto - 1, erros);
    EXPECT_TRUE(QString::fromUtf8(texto, qsizetype(lidos))
                    .contains(QStringLiteral("Uso: QuorvanteRevezezidiDAR --conferir")));
    std::fclose(saida);
    std::fclose(erros);
}

// Rejected: no --conferir, a missing or empty value, an impossible date, another date layout, a
// one-digit day, a value or stray word beside --conferir, an unrecognised option, and --reparar or
// --cadastros together with --conferir.
INSTANTIATE_TEST_SUITE_P(
    Erros, ConferenciaOpcoesRecusadas,
    ::testing::Values(Resto{"--desde", "01/12/2026"}, Resto{"--conferir", "--desde"},
                      Resto{"--conferir", "--desde", "31/02/2026"},
                      Resto{"--conferir", "--desde", "2026-12-01"},
                      Resto{"--conferir", "--desde", "1/12/2026"}, Resto{"--conferir", "--desde="},
                      Resto{"--conferir", "--pasta"}, Resto{"--conferir", "--todos"},
                      Resto{"--conferir=sim"}, Resto{"--conferir", "extra"},
                      Resto{"--conferir", "--reparar"},
                      Resto{"--conferir", "--cadastros", "--desde", "01/12/2026"}));

// normalizaValor drops trailing zeros and turns empty text and -0.00 into "0"; formataValor uses a
// comma and at least two decimals, keeping more when given, as 0.125 becomes 0,125.
TEST(ConferenciaValores, OneWritingOfAnExactAmount) {
    const std::pair<const char*, const char*> casos[] = {
        {"30.500", "30.5"}, {"12.000", "12"}, {"0", "0"},          {"", "0"},
        {"-0.00", "0"},     {"100", "100"},   {"0.0001", "0.0001"}};
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(normalizaValor(QString::fromLatin1(texto)), QString::fromLatin1(esperado));
    const std::pair<const char*, const char*> formatos[] = {
        {"30.5", "30,50"}, {"12", "12,00"}, {"0.125", "0,125"}, {"-7.5", "-7,50"}};
    for (const auto& [v, esperado] : formatos)
        EXPECT_EQ(formataValor(QString::fromLatin1(v)), QString::fromLatin1(esperado));
}

} // namespace
} // namespace qv::test
