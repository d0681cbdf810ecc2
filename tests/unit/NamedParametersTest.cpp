/*
 * Checks, through table-driven cases, that ParseNamedParameters turns :name placeholders into $n
 * positional ones and lists the names in order of first appearance. It also checks that casts,
 * slices, quoted text, comments and dollar-quoted bodies are left alone. Each ParamCase row feeds
 * the one RewritesToPositional test, which compares the rewritten text, the name list, and whether
 * HasNamedParameters agrees. A separate test checks that named and positional placeholders mixed
 * in one query throw UsageError.
 */
#include "db/NamedParameters.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qv::db {
namespace {

// One table row: name labels the generated test, sql is the input, and expectedSql and
// expectedNames are what parsing must return; an empty expectedNames also means HasNamedParameters
// must be false.
struct ParamCase {
    const char* name;
    const char* sql;
    const char* expectedSql;
    std::vector<std::string> expectedNames;
};

// Lets gtest print a failing case by its name alone instead of dumping the struct's bytes.
void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << c.name;
}

// Supplies each row's name as the test-name suffix, so names must be unique within a table and use
// only characters gtest accepts in test names.
std::string CaseName(const testing::TestParamInfo<ParamCase>& tested) {
    return tested.param.name;
}

class NamedParametersTest : public testing::TestWithParam<ParamCase> {};

TEST_P(NamedParametersTest, RewritesToPositional) {
    const ParamCase& c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    const ParsedQuery parsed = ParseNamedParameters(sql);

    // Names are copied to std::string so EXPECT_EQ can compare and print them against the table's
    // vector.
    std::vector<std::string> names;
    for (const QString& n : parsed.names)
        names.push_back(n.toStdString());
    EXPECT_EQ(parsed.sql.toStdString(), std::string(c.expectedSql));
    EXPECT_EQ(names, c.expectedNames);
    // HasNamedParameters must be true exactly when parsing found at least one name, so
    // PositionalOnly and Empty must give false.
    EXPECT_EQ(HasNamedParameters(sql), !c.expectedNames.empty());
}

// A name gets a new number only when first seen, and names match without regard to case: in
// CaseInsensitive, :ID, :Id and :id all become $1, and the list holds only "id". The whole name
// counts, so :p10 becomes $10 and is never read as :p1 followed by 0.
const ParamCase kBasicCases[] = {
    {"Single", "SELECT * FROM t WHERE id = :id", "SELECT * FROM t WHERE id = $1", {"id"}},
    {"RepeatedNameSameNumber", "SELECT :a, :b, :a", "SELECT $1, $2, $1", {"a", "b"}},
    {"OrderOfFirstAppearance", "SELECT :z, :y, :z, :x", "SELECT $1, $2, $1, $3", {"z", "y", "x"}},
    {"CaseInsensitive",
     "WHERE a = :ID OR b = :Id OR c = :id",
     "WHERE a = $1 OR b = $1 OR c = $1",
     {"id"}},
    {"WholeNameWithDigitsAndUnderscore",
     "VALUES (:_x, :cod_2, :cod_21)",
     "VALUES ($1, $2, $3)",
     {"_x", "cod_2", "cod_21"}},
    {"AfterPunctuation",
     "INSERT INTO t VALUES(:a,:b);UPDATE t SET c=:c",
     "INSERT INTO t VALUES($1,$2);UPDATE t SET c=$3",
     {"a", "b", "c"}},
    {"AtStartAndEnd", ":a", "$1", {"a"}},
    {"AcrossLines", "SELECT\r\n:a\n", "SELECT\r\n$1\n", {"a"}},
    {"None", "SELECT 1", "SELECT 1", {}},
    {"Empty", "", "", {}},
    // A hand-written positional query passes through unchanged.
    {"PositionalOnly", "SELECT $1, $2", "SELECT $1, $2", {}},
    {"TwoDigitNumbers",
     "SELECT :p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10,:p11,:p1",
     "SELECT $1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$1",
     {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11"}},
};
INSTANTIATE_TEST_SUITE_P(NamedBasic, NamedParametersTest, testing::ValuesIn(kBasicCases), CaseName);

// Colons that must not start a parameter: the second colon of a cast, the one in :=, slice bounds,
// and a colon followed by a blank. Text inside quotes, comments and dollar-quoted bodies is also
// skipped. Block comments nest, so the final :x in InBlockComment stays inside the comment. An
// unterminated quote runs to the end of the text. A name that runs into a non-ASCII letter or a $
// is left untouched as a whole, not cut short.
const ParamCase kNotParameterCases[] = {
    {"Cast",
     "SELECT x::text, :v::int, '1'::varchar(10)",
     "SELECT x::text, $1::int, '1'::varchar(10)",
     {"v"}},
    {"CastToArray", "SELECT :ids::bigint[]", "SELECT $1::bigint[]", {"ids"}},
    {"Assignment", "SELECT x := :v", "SELECT x := $1", {"v"}},
    {"SliceWithNumbers", "SELECT a[1:2], a[:3], a[1: 2]", "SELECT a[1:2], a[:3], a[1: 2]", {}},
    // Rewriting ":hi" here would give "lo$1", an identifier.
    {"SliceWithColumns", "SELECT a[lo:hi], a[1:n]", "SELECT a[lo:hi], a[1:n]", {}},
    {"ColonBeforeBlank", "SELECT : a", "SELECT : a", {}},
    {"NonAsciiName", "SELECT :café, :a", "SELECT :café, $1", {"a"}},
    {"DollarInName", "SELECT :a$b, :c", "SELECT :a$b, $1", {"c"}},
    {"InString", "SELECT ':a', 'x'':b', :c", "SELECT ':a', 'x'':b', $1", {"c"}},
    {"InEscapeString", "SELECT E'\\':a', :c", "SELECT E'\\':a', $1", {"c"}},
    {"InQuotedIdentifier", "SELECT \"col:a\", :c", "SELECT \"col:a\", $1", {"c"}},
    {"InLineComment", "SELECT 1 -- :a\n, :c", "SELECT 1 -- :a\n, $1", {"c"}},
    {"InBlockComment", "SELECT /* :a /* :b */ :x */ :c", "SELECT /* :a /* :b */ :x */ $1", {"c"}},
    {"InDollarBody", "SELECT $f$ :a $f$, :c", "SELECT $f$ :a $f$, $1", {"c"}},
    {"AssignmentInDoBody",
     "DO $$ DECLARE v int; BEGIN v := :x; END $$",
     "DO $$ DECLARE v int; BEGIN v := :x; END $$",
     {}},
    {"UnterminatedString", "SELECT :a, ':b", "SELECT $1, ':b", {"a"}},
};
INSTANTIATE_TEST_SUITE_P(NamedNotParameter, NamedParametersTest,
                         testing::ValuesIn(kNotParameterCases), CaseName);

// Both numberings in one text would hand one value to two placeholders.
TEST(NamedParametersMixTest, NamedAndPositionalTogetherThrow) {
    // The mix is rejected in either order, whether $n comes before or after the named placeholder.
    EXPECT_THROW(ParseNamedParameters(QStringLiteral("SELECT $1, :a")), UsageError);
    EXPECT_THROW(ParseNamedParameters(QStringLiteral("SELECT :a WHERE b = $2")), UsageError);
    // A $1 inside a quote or body is text, not a placeholder.
    EXPECT_NO_THROW(ParseNamedParameters(QStringLiteral("SELECT '$1', $$ $2 $$, :a")));
    // HasNamedParameters only detects the name; it does not throw on the mix that
    // ParseNamedParameters rejects.
    EXPECT_TRUE(HasNamedParameters(QStringLiteral("SELECT $1, :a")));
}

} // namespace
} // namespace qv::db
