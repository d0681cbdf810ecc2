/*
 * Tests LeitorJson on its relaxed JSON dialect. Each input either parses to a tree, whose paraJson
 * text is compared with standard JSON, or is refused. Bare keys, '=' after them, repeated keys and
 * numbers kept as written are accepted, while anything short of exactly one whole value is
 * refused. Separate tests cover the nesting limit and a leading byte order mark.
 */
#include "persistence/LeitorJson.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// One parameter: the input text and the expected standard JSON, or nullptr when the input must not
// parse.
struct CasoLeitura {
    const char* texto;
    const char* esperado; // the tree as standard JSON; nullptr: does not parse
};

class JsonLeitor : public testing::TestWithParam<CasoLeitura> {};

// The check goes through paraJson, so each case also fixes how the tree is written back. For
// example, {versao=63} comes back with a quoted key and ':'.
TEST_P(JsonLeitor, LeOuRecusa) {
    const CasoLeitura& caso = GetParam();
    const auto arvore = LeitorJson::le(QString::fromUtf8(caso.texto));
    if (caso.esperado == nullptr) {
        // The streamed message is built only when the expectation fails, that is, only when a tree
        // exists. Dereferencing arvore there shows what was wrongly accepted.
        EXPECT_FALSE(arvore.has_value()) << arvore->paraJson().toStdString();
        return;
    }
    ASSERT_TRUE(arvore.has_value());
    EXPECT_EQ(arvore->paraJson().toStdString(), caso.esperado);
}

// Expected strings with non-ASCII text are written as UTF-8 byte escapes, since input goes through
// QString::fromUtf8 and output through toStdString.
INSTANTIATE_TEST_SUITE_P(
    Dialeto, JsonLeitor,
    testing::Values(
        // Bare keys with either separator right after them; quoted keys with ':'.
        CasoLeitura{R"({versao:63})", R"({"versao":63})"},
        CasoLeitura{R"({versao=63})", R"({"versao":63})"},
        CasoLeitura{R"({ $a_1: 1, _b=2 ,"c d" : 3})", R"({"$a_1":1,"_b":2,"c d":3})"},
        CasoLeitura{R"({versao : 63})", nullptr}, // the separator must follow the bare key
        CasoLeitura{R"({"versao"=63})", nullptr}, CasoLeitura{R"({1a:1})", nullptr},
        CasoLeitura{R"({a-b:1})", nullptr}, CasoLeitura{R"({ação:1})", nullptr},
        // Repeated names are all kept, in order.
        CasoLeitura{R"({"a":1,"a":2})", R"({"a":1,"a":2})"},
        // Nesting.
        CasoLeitura{R"({"a":{"b":[1,{"c":null}],d:[]},"e":{}})",
                    R"({"a":{"b":[1,{"c":null}],"d":[]},"e":{}})"},
        CasoLeitura{R"([true,false,null,"x"])", R"([true,false,null,"x"])"},
        CasoLeitura{"  \r\n\t\"so texto\" \n", R"("so texto")"},
        // Numbers keep their text.
        CasoLeitura{R"([0,-0,12.50,1e3,-2.5E-3,1E+2,123456789012345678901234567890])",
                    R"([0,-0,12.50,1e3,-2.5E-3,1E+2,123456789012345678901234567890])"},
        CasoLeitura{"[01]", nullptr}, CasoLeitura{"[1.]", nullptr}, CasoLeitura{"[.5]", nullptr},
        CasoLeitura{"[+1]", nullptr}, CasoLeitura{"[1e]", nullptr}, CasoLeitura{"[-]", nullptr},
        // Strings and escapes.
        CasoLeitura{R"(["a\"b\\c\/d\b\f\n\r\t\u00e9\u0041"])",
                    "[\"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\xC3\xA9"
                    "A\"]"},
        CasoLeitura{R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
        CasoLeitura{R"(["\ud800"])", R"(["\ud800"])"}, // a lone surrogate stays escaped
        CasoLeitura{R"(["\x"])", nullptr}, CasoLeitura{R"(["\u12"])", nullptr},
        CasoLeitura{R"(["\u12g4"])", nullptr}, CasoLeitura{R"(["aberto)", nullptr},
        CasoLeitura{R"(["fim\)", nullptr},
        // Whatever is not one whole value.
        CasoLeitura{"", nullptr}, CasoLeitura{"   ", nullptr}, CasoLeitura{R"({"a":1} x)", nullptr},
        CasoLeitura{R"({"a":1}{})", nullptr}, CasoLeitura{R"({"a":1,})", nullptr},
        CasoLeitura{R"([1,])", nullptr}, CasoLeitura{R"([1 2])", nullptr},
        CasoLeitura{R"({"a" 1})", nullptr}, CasoLeitura{R"({"a":})", nullptr},
        CasoLeitura{R"({"a":1)", nullptr}, CasoLeitura{R"([1)", nullptr},
        CasoLeitura{"[tru]", nullptr}, CasoLeitura{"[True]", nullptr},
        CasoLeitura{"[nul]", nullptr}, CasoLeitura{"{'a':1}", nullptr},
        CasoLeitura{"<html>erro</html>", nullptr}));

TEST(JsonLeitorProfundidade, AninhamentoNoLimiteLeEAlemRecusa) {
    // Builds niveis opening brackets followed by as many closing ones: 2 gives "[[]]".
    const auto aninhado = [](int niveis) {
        return QString(niveis, QLatin1Char('[')) + QString(niveis, QLatin1Char(']'));
    };
    // One bracket pair beyond kProfundidadeMaxima still parses and two beyond are refused, which
    // pins the boundary exactly.
    EXPECT_TRUE(LeitorJson::le(aninhado(LeitorJson::kProfundidadeMaxima + 1)).has_value());
    EXPECT_FALSE(LeitorJson::le(aninhado(LeitorJson::kProfundidadeMaxima + 2)).has_value());
    // Far beyond the limit: refused without exhausting the stack.
    EXPECT_FALSE(LeitorJson::le(aninhado(1000000)).has_value());
}

// A U+FEFF before the value is skipped rather than refused as a stray character.
TEST(JsonLeitorBom, MarcaDeOrdemNoInicio) {
    const auto arvore = LeitorJson::le(QString(QChar(0xFEFF)) + QStringLiteral("{\"a\":1}"));
    ASSERT_TRUE(arvore.has_value());
    EXPECT_EQ(arvore->paraJson().toStdString(), R"({"a":1})");
}

} // namespace
} // namespace qv
