/*
 * Checks how an entity reads JSON into its typed properties and writes them back. Each
 * parameterized case builds a one-member object and parses it into a fresh TTiposTeste. It then
 * compares that member of ToJSON, or, when the case must fail, the exact error message. The helper
 * membro reads ToJSON back, so the cases check the written form rather than the getters. Further
 * tests cover text that does not parse, member order and partial updates on failure, a null object
 * property, a full round trip, a file save and load, and the gzip form.
 */
#include "EntidadeTiposTest.h"

#include "persistence/LeitorJson.h"
#include "platform/Clock.h"
#include "platform/Erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qv {
namespace {

using teste::TItemTeste;
using teste::TTiposTeste;

// The JSON text of one member of the entity's written form.
std::string membro(const TclEntidade& entidade, const QString& nome) {
    // ToJSON is parsed back and the member is re-serialized with paraJson, so expected strings are
    // compact JSON: an item case expects {"codigo":3,"descricao":"d0"} with no spaces.
    const auto arvore = LeitorJson::le(entidade.ToJSON());
    // Distinct sentinels let a failing expectation show whether the output failed to parse or the
    // member was simply not written.
    if (!arvore) return "<unparseable ToJSON>";
    for (const MembroJson& m : arvore->membros()) {
        // The name match ignores case, so the case keyed "INTEIRO" still finds the member written
        // as inteiro.
        if (m.nome.compare(nome, Qt::CaseInsensitive) == 0) return m.valor.paraJson().toStdString();
    }
    // The calculado case expects this sentinel, because a property without setter is not written
    // at all.
    return "<absent>";
}

// One row of the table: chave and valor become {"chave": valor}, and esperado is compared with the
// member that ToJSON writes afterwards.
struct CasoArmazenamento {
    const char* chave;
    const char* valor;    // JSON text of the member's value
    const char* esperado; // the member as written afterwards; nullptr when it must fail
    // Read only when esperado is nullptr; it holds the full message of the thrown Erro.
    const char* erro = nullptr;
};

// Lets gtest label a failing parameter with its key and value instead of the struct's raw bytes.
void PrintTo(const CasoArmazenamento& c, std::ostream* saida) {
    *saida << c.chave << ": " << c.valor;
}

class EntidadeArmazena : public testing::TestWithParam<CasoArmazenamento> {};

TEST_P(EntidadeArmazena, PorTipo) {
    const CasoArmazenamento& c = GetParam();
    TTiposTeste entidade;
    // valor is inserted verbatim, not quoted, so string cases carry their own quotes in the table.
    const QString json =
        QStringLiteral("{\"%1\": %2}").arg(QLatin1String(c.chave), QString::fromUtf8(c.valor));
    // Failure cases: Parse must throw Erro and nothing is written to check afterwards.
    if (c.esperado == nullptr) {
        try {
            entidade.Parse(json);
            // Reached only if Parse returned normally, which a nullptr esperado forbids.
            FAIL() << "no error for " << json.toStdString();
        } catch (const Erro& erro) {
            // The message names the property as declared, e.g. [Inteiro] even for key "INTEIRO",
            // then a newline and the conversion error.
            EXPECT_EQ(erro.mensagem().toStdString(), c.erro);
        }
        return;
    }
    entidade.Parse(json);
    // The member is looked up under the case's own key, so mixed-case keys exercise membro's
    // case-insensitive match too.
    EXPECT_EQ(membro(entidade, QString::fromLatin1(c.chave)), c.esperado);
}

// The entity starts with inteiro 5, grande 6, conjunto 1, texto "t", letra
// "L", ativo true, tom 1, momento 2020-01-02 03:04:05, valor 1.5, preco 2.5,
// quantidade 9, apelido "a", the other nullables empty, item {0, "d0"}.
INSTANTIATE_TEST_SUITE_P(
    Regras, EntidadeArmazena,
    testing::Values(
        // Integers: converted from the value's text; empty or null leaves them.
        CasoArmazenamento{"inteiro", "63", "63"}, CasoArmazenamento{"INTEIRO", "\"63\"", "63"},
        CasoArmazenamento{"inteiro", "-2147483648", "-2147483648"},
        CasoArmazenamento{"inteiro", "null", "5"}, CasoArmazenamento{"inteiro", "\"\"", "5"},
        CasoArmazenamento{
            "inteiro", "\"x\"", nullptr,
            "Erro no SetValue() da propriedade [Inteiro]\n'x' is not a valid integer value"},
        CasoArmazenamento{"inteiro", "2147483648", nullptr,
                          "Erro no SetValue() da propriedade [Inteiro]\n'2147483648' is not a "
                          "valid integer value"},
        CasoArmazenamento{
            "inteiro", "1.5", nullptr,
            "Erro no SetValue() da propriedade [Inteiro]\n'1.5' is not a valid integer value"},
        CasoArmazenamento{
            "inteiro", "true", nullptr,
            "Erro no SetValue() da propriedade [Inteiro]\n'true' is not a valid integer value"},
        CasoArmazenamento{"grande", "-9223372036854775808", "-9223372036854775808"},
        CasoArmazenamento{"grande", "9223372036854775808", nullptr,
                          "Erro no SetValue() da propriedade [Grande]\n'9223372036854775808' is "
                          "not a valid integer value"},
        CasoArmazenamento{"conjunto", "5", "5"}, CasoArmazenamento{"conjunto", "null", "1"},
        // Text: null empties it, anything else gives its text.
        CasoArmazenamento{"texto", "null", R"("")"},
        CasoArmazenamento{"texto", "12.50", R"("12.50")"},
        CasoArmazenamento{"texto", "false", R"("false")"},
        CasoArmazenamento{"texto", R"({"a": [1]})", R"("{\"a\":[1]}")"},
        CasoArmazenamento{"letra", R"("xyz")", R"("x")"},
        CasoArmazenamento{"letra", "null", R"("")"},
        // Booleans and enumerations; null leaves them.
        CasoArmazenamento{"ativo", "false", "false"},
        CasoArmazenamento{"ativo", R"("FALSE")", "false"}, CasoArmazenamento{"ativo", "0", "false"},
        CasoArmazenamento{"ativo", "null", "true"},
        CasoArmazenamento{
            "ativo", R"("sim")", nullptr,
            "Erro no SetValue() da propriedade [Ativo]\n'sim' is not a valid boolean value"},
        CasoArmazenamento{"tom", "2", "2"}, CasoArmazenamento{"tom", "null", "1"},
        CasoArmazenamento{
            "tom", R"("azul")", nullptr,
            "Erro no SetValue() da propriedade [Tom]\n'azul' is not a valid integer value"},
        // Dates through the fixed-position reader; null and unreadable text give zero.
        CasoArmazenamento{"momento", R"("2024-02-29 13:14:15")", R"("2024-02-29 13:14:15")"},
        CasoArmazenamento{"momento", R"("29/02/2024")", R"("2024-02-29")"},
        CasoArmazenamento{"momento", "null", "null"},
        CasoArmazenamento{"momento", R"("2024-02-30")", "null"},
        CasoArmazenamento{"dia", R"("2024-02-29 13:14:15")", R"("2024-02-29")"},
        CasoArmazenamento{"hora", R"("2024-02-29 13:14:15")", R"("1899-12-30 13:14:15")"},
        CasoArmazenamento{"hora", R"("2024-02-29")", "null"},
        // Floating point and money: the value as a number, null gives 0.
        CasoArmazenamento{"valor", "2.25", "2.25"},
        CasoArmazenamento{"valor", R"("-3.5e2")", "-350"}, CasoArmazenamento{"valor", "null", "0"},
        CasoArmazenamento{
            "valor", R"("1,5")", nullptr,
            "Erro no SetValue() da propriedade [Valor]\n'1,5' is not a valid floating point value"},
        CasoArmazenamento{"valor", "1e999", nullptr,
                          "Erro no SetValue() da propriedade [Valor]\n'1e999' is not a valid "
                          "floating point value"},
        CasoArmazenamento{"preco", "922337203685477.5807", "922337203685477.5807"},
        CasoArmazenamento{"preco", "0.00015", "0.0002"},
        CasoArmazenamento{"preco", "0.00025", "0.0002"}, CasoArmazenamento{"preco", "null", "0"},
        CasoArmazenamento{"preco", "922337203685477.5808", nullptr,
                          "Erro no SetValue() da propriedade [Preco]\n'922337203685477.5808' is "
                          "not a valid floating point value"},
        // Nullables: null empties, anything else is converted.
        CasoArmazenamento{"quantidade", "null", "null"},
        CasoArmazenamento{"quantidade", R"("8")", "8"}, CasoArmazenamento{"quantidade", "7.0", "7"},
        CasoArmazenamento{"quantidade", R"("oito")", nullptr,
                          "Erro no SetValue() da propriedade [Quantidade]\n"
                          "Could not convert variant of type (UnicodeString) into type (Integer)"},
        CasoArmazenamento{"QuantidadeGrande", "12", "12"},
        CasoArmazenamento{"apelido", "12.50", R"("12.50")"},
        CasoArmazenamento{"apelido", "null", "null"},
        CasoArmazenamento{"validade", R"("31/12/2030 23:59:00")", R"("2030-12-31 23:59:00")"},
        CasoArmazenamento{"validade", R"("nunca")", nullptr,
                          "Erro no SetValue() da propriedade [Validade]\n"
                          "Could not convert variant of type (UnicodeString) into type (Date)"},
        CasoArmazenamento{"emissao", R"("2030-12-31")", R"("2030-12-31")"},
        CasoArmazenamento{"abertura", R"("2030-12-31 08:00:00")", R"("1899-12-30 08:00:00")"},
        CasoArmazenamento{"desconto", "1.23456", "1.2346"},
        CasoArmazenamento{"peso", R"("0.5")", "0.5"}, CasoArmazenamento{"pago", "true", "true"},
        CasoArmazenamento{"pago", "false", "false"},
        // Blobs from Base64 text.
        CasoArmazenamento{"foto", R"("AAEC")", R"("AAEC")"},
        CasoArmazenamento{"foto", "null", R"("")"},
        CasoArmazenamento{
            "foto", R"("A*")", nullptr,
            "Erro no SetValue() da propriedade [Foto]\n'A*' is not valid Base64 text"},
        // Lists element by element.
        CasoArmazenamento{"nomes", R"(["a", 1, null])", R"(["a","1",""])"},
        CasoArmazenamento{"nomes", "null", "[]"},
        CasoArmazenamento{"nomes", R"("a")", nullptr,
                          "Erro no SetValue() da propriedade [Nomes]\n'a' is not a valid array"},
        CasoArmazenamento{"numeros", R"([1, "2", null])", "[1,2,0]"},
        CasoArmazenamento{
            "numeros", R"([1, "dois"])", nullptr,
            "Erro no SetValue() da propriedade [Numeros]\n'dois' is not a valid integer value"},
        CasoArmazenamento{"medidas", "[0.5, -1]", "[0.5,-1]"},
        CasoArmazenamento{"precos", "[0.5, 10]", "[0.5,10]"},
        // Variants take the value unchanged.
        CasoArmazenamento{"extra", "5", "5"},
        CasoArmazenamento{"extra", R"("cinco")", R"("cinco")"},
        CasoArmazenamento{"extra", "null", "null"},
        // Objects are filled in place: members not given keep their values.
        CasoArmazenamento{"item", R"({"codigo": 3})", R"({"codigo":3,"descricao":"d0"})"},
        CasoArmazenamento{"item", "null", R"({"codigo":0,"descricao":"d0"})"},
        CasoArmazenamento{"item", "[1]", R"({"codigo":0,"descricao":"d0"})"},
        CasoArmazenamento{
            "item", R"({"codigo": "x"})", nullptr,
            "Erro no SetValue() da propriedade [Item]\n"
            "Erro no SetValue() da propriedade [Codigo]\n'x' is not a valid integer value"},
        // Lists of entities get one new item per element.
        CasoArmazenamento{"itens", R"([{"codigo": 1}, {descricao: "b"}])",
                          R"([{"codigo":1,"descricao":"d0"},{"codigo":0,"descricao":"b"}])"},
        CasoArmazenamento{"itens", R"({"codigo": 1})", "[]"},
        // A property without setter is neither read nor written.
        CasoArmazenamento{"calculado", "1", "<absent>"}));

// Every listed text fails to yield a usable object: empty, truncated, trailing comma, a key
// followed by a space before the colon, a top-level null, array or string, and HTML. Parse must
// neither throw nor change anything.
TEST(EntidadeJson, TextoQueNaoLeNaoMudaNada) {
    for (const char* texto : {"", "{", "{\"inteiro\": 1,}", "{inteiro : 1}", "null",
                              "[{\"inteiro\": 1}]", "\"inteiro\"", "<html>503</html>"}) {
        TTiposTeste entidade;
        const QString antes = entidade.ToJSON();
        // The streamed text names the input that broke the expectation, since all inputs share one
        // test.
        EXPECT_NO_THROW(entidade.Parse(QString::fromLatin1(texto))) << texto;
        // Comparing whole ToJSON output before and after catches a change to any property, not
        // just inteiro.
        EXPECT_EQ(entidade.ToJSON().toStdString(), antes.toStdString()) << texto;
    }
}

// Members are applied left to right and Parse stops at the first failure without undoing earlier
// ones.
TEST(EntidadeJson, MembrosEmOrdemORepetidoVenceEOsAnterioresAUmaFalhaFicam) {
    TTiposTeste entidade;
    // valor "x" is not a floating point value, so the exception comes from it; grande, after it,
    // is never reached.
    EXPECT_THROW(entidade.Parse(QStringLiteral(
                     R"({texto="a", inteiro: 1, inteiro: 2, valor: "x", grande: 9})")),
                 Erro);
    // texto was applied before the failure and keeps "a".
    EXPECT_EQ(entidade.Texto().toStdString(), "a");
    // The repeated key is applied twice, so the later value 2 wins.
    EXPECT_EQ(entidade.Inteiro(), 2);
    // grande is still the entity's initial 6 because parsing stopped at valor.
    EXPECT_EQ(entidade.Grande(), 6);
}

// Once the item object is cleared with SemItem, Parse does not create a new one for an incoming
// object.
TEST(EntidadeJson, ObjetoNuloFicaNuloEEscritoComoNull) {
    TTiposTeste entidade;
    entidade.SemItem();
    entidade.Parse(QStringLiteral(R"({"item": {"codigo": 1}})"));
    EXPECT_EQ(entidade.Item(), nullptr);
    // A null object property is written as JSON null rather than omitted.
    EXPECT_EQ(membro(entidade, QStringLiteral("item")), "null");
}

// Everything set, written, read into a fresh entity and written again.
TEST(EntidadeJson, IdaEVolta) {
    // Values sit at edges. 9007199254740993 is 2^53+1, which a double cannot hold. texto mixes
    // escapes, a control character and a character outside the BMP. hora carries only a time on
    // 1899-12-30. preco is a single unit of the fourth decimal, and peso is tiny.
    TTiposTeste origem;
    origem.Parse(QStringLiteral(R"({"inteiro": -7, "grande": 9007199254740993, "conjunto": 3,
        "texto": "aspas \" barra \\ linha \n tab \t controle \u0001 acento é emoji 😀",
        "letra": "ç", "ativo": false, "tom": 2, "momento": "2024-02-29 23:59:59", "dia": "2024-03-01",
        "hora": "1899-12-30 00:00:01", "valor": 0.1, "preco": -0.0001, "quantidade": 0,
        "QuantidadeGrande": -1, "apelido": "", "validade": "2024-02-29", "emissao": "2024-02-28",
        "abertura": "1899-12-30 12:00:00", "desconto": 5, "peso": 1e-300, "pago": false,
        "foto": "/wCq", "nomes": ["", "x"], "numeros": [-1], "medidas": [2.5e10], "precos": [0.0001],
        "extra": true, "item": {"codigo": 4, "descricao": null}, "itens": [{}, {"codigo": 2}]})"));
    // This first written form is the reference that the copy must reproduce exactly.
    const QString json = origem.ToJSON();

    TTiposTeste copia;
    copia.Parse(json);
    // Writing, reading and writing again gives identical text, so ToJSON output is a fixed point
    // of Parse.
    EXPECT_EQ(copia.ToJSON().toStdString(), json.toStdString());
    EXPECT_EQ(copia.Grande(), 9007199254740993); // not taken through a double
    EXPECT_EQ(copia.Texto(), origem.Texto());
    // ç is U+00E7; letra keeps only the first character of its string.
    EXPECT_EQ(copia.Letra(), QChar(0xE7));
    EXPECT_EQ(copia.Hora(), QTime(0, 0, 1));
    // Quantidade 0 and Apelido "" still count as having a value, so a nullable's empty state is
    // distinct from zero or an empty string.
    EXPECT_TRUE(copia.Quantidade().temValor());
    EXPECT_TRUE(copia.Apelido().temValor());
    // The explicit length 3 keeps the embedded zero byte from ending the expected array early.
    EXPECT_EQ(copia.Foto().Base64Bytes(), QByteArray("\xFF\x00\xAA", 3));
    EXPECT_EQ(copia.Itens()->Count(), 2);
}

TEST(EntidadeJson, ArquivoEGzip) {
    // A fixed clock makes the saved file name predictable.
    struct RelogioFixo final : Clock {
        QDateTime agora() const override { return QDateTime(QDate(2026, 1, 2), QTime(15, 4, 59)); }
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TTiposTeste origem;
    origem.Parse(
        QStringLiteral(R"({"texto": "açúcar 😀", "inteiro": 42, "itens": [{"codigo": 1}]})"));

    const QString nome = origem.SaveToFile(QStringLiteral("Produto"), pasta.path(), RelogioFixo());
    // Name is prefix, then _dd_MM_yyyy-HH_mm, then .json: 2 Jan 2026 15:04:59 gives
    // 02_01_2026-15_04, with the seconds dropped.
    EXPECT_EQ(nome.toStdString(), "Produto_02_01_2026-15_04.json");
    TTiposTeste doArquivo;
    // The returned name is relative, so it is joined with the folder before loading.
    doArquivo.LoadFromFile(QDir(pasta.path()).filePath(nome));
    EXPECT_EQ(doArquivo.ToJSON().toStdString(), origem.ToJSON().toStdString());
    // A file that does not exist raises Erro rather than leaving the entity unchanged silently.
    EXPECT_THROW(doArquivo.LoadFromFile(QDir(pasta.path()).filePath(QStringLiteral("falta.json"))),
                 Erro);
    // Saving into a folder that does not exist also raises Erro.
    EXPECT_THROW(origem.SaveToFile(QStringLiteral("x"),
                                   pasta.filePath(QStringLiteral("nao/existe")), RelogioFixo()),
                 Erro);

    const QString gzip = origem.ToGzip();
    // The gzip form does not show member names as plain text.
    EXPECT_FALSE(gzip.contains(QLatin1String("inteiro")));
    TTiposTeste doGzip;
    doGzip.ParseGzip(gzip);
    EXPECT_EQ(doGzip.ToJSON().toStdString(), origem.ToJSON().toStdString());

    // Text that is not in the compressed form is parsed as it stands.
    TTiposTeste simples;
    // ParseGzip falls back to a plain parse for uncompressed text, and the surrounding whitespace
    // is accepted.
    simples.ParseGzip(QStringLiteral("  {\"inteiro\": 8}\n"));
    EXPECT_EQ(simples.Inteiro(), 8);
    // Blank text and half of a gzip string are both accepted without an exception and leave
    // inteiro at 8.
    simples.ParseGzip(QStringLiteral("   "));
    simples.ParseGzip(gzip.left(gzip.size() / 2));
    EXPECT_EQ(simples.Inteiro(), 8);
}

} // namespace
} // namespace qv
