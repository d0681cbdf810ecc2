/*
 * Tests SplitSqlScript, which cuts a SQL script into statements at top-level semicolons. Each
 * parameterised case gives a script and the exact statements expected. The cases are grouped by
 * quotes (plain, E'' escape strings, quoted identifiers), comments (line and nested block),
 * dollar-quoted bodies, overall shape (blanks, empty statements, line endings) and input left
 * unterminated. The expectations show that statements are trimmed and lose their terminating
 * semicolon. Pieces holding only blanks, semicolons or comments vanish, and an open quote or
 * comment runs to the end. A last test splits ten thousand generated INSERTs.
 */
#include "db/SqlSplitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qv::db {
namespace {

// std::string so that a failure prints readable text.
std::vector<std::string> Split(const char* script) {
    // The statements keep the order in which SplitSqlScript returns them.
    std::vector<std::string> out;
    for (const QString& statement : SplitSqlScript(QString::fromUtf8(script)))
        out.push_back(statement.toStdString());
    return out;
}

struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
};

// gtest calls this to print a parameter, so a failing case is shown by its name instead of as raw
// bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// The case name becomes the test's name suffix, so names must be unique and identifier-like within
// each suite.
std::string CaseName(const testing::TestParamInfo<SplitCase>& tested) {
    return tested.param.name;
}

class SqlSplitterTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SqlSplitterTest, SplitsAtTheRightSemicolons) {
    // The whole vectors are compared, so the count, order and exact text of every statement are
    // checked at once.
    EXPECT_EQ(Split(GetParam().script), GetParam().expected);
}

// Each case hides a semicolon inside quoted text, so a split in the wrong place shows up as an
// extra or cut statement. The E'' cases show that a backslash escapes only after E or e standing
// alone, not at the end of a longer word.
const SplitCase kQuoteCases[] = {
    {"SingleQuoted", "SELECT 'a;b'; SELECT 2", {"SELECT 'a;b'", "SELECT 2"}},
    {"DoubledQuoteStaysInside",
     "SELECT 'it''s; fine'; SELECT 2",
     {"SELECT 'it''s; fine'", "SELECT 2"}},
    // With standard_conforming_strings a backslash is an ordinary character.
    {"BackslashEndsNothingInPlainString", "SELECT 'a\\'; SELECT 2", {"SELECT 'a\\'", "SELECT 2"}},
    {"EscapeStringBackslashQuote",
     "SELECT E'it\\'s;'; SELECT 2",
     {"SELECT E'it\\'s;'", "SELECT 2"}},
    {"EscapeStringLowerCase", "select e'x\\';y'; select 2", {"select e'x\\';y'", "select 2"}},
    // Read as E'a' and then the plain string '\', it would split inside the quote.
    {"EscapeStringDoubledQuoteThenBackslash",
     "SELECT E'a''\\';'; SELECT 2",
     {"SELECT E'a''\\';'", "SELECT 2"}},
    {"EscapeStringEscapedBackslashThenClose",
     "SELECT E'a\\\\'; SELECT 2",
     {"SELECT E'a\\\\'", "SELECT 2"}},
    // "type'...'" is a typed literal, not an E'' string: the backslash does not escape.
    {"WordEndingInEBeforeQuote", "SELECT type'a\\'; SELECT 2", {"SELECT type'a\\'", "SELECT 2"}},
    {"QuotedIdentifier",
     "SELECT 1 AS \"a;\"\"b\"; SELECT 2",
     {"SELECT 1 AS \"a;\"\"b\"", "SELECT 2"}},
    {"ApostropheInQuotedIdentifier",
     "SELECT 1 AS \"it's\"; SELECT 'x'",
     {"SELECT 1 AS \"it's\"", "SELECT 'x'"}},
    {"QuoteInsideLineComment",
     "SELECT 1; -- don't\nSELECT 2; SELECT 3",
     {"SELECT 1", "-- don't\nSELECT 2", "SELECT 3"}},
};
INSTANTIATE_TEST_SUITE_P(SqlQuotes, SqlSplitterTest, testing::ValuesIn(kQuoteCases), CaseName);

const SplitCase kCommentCases[] = {
    {"LineComment", "SELECT 1 -- no; split\n; SELECT 2", {"SELECT 1 -- no; split", "SELECT 2"}},
    {"BlockComment", "SELECT /* ; */ 1; SELECT 2", {"SELECT /* ; */ 1", "SELECT 2"}},
    {"NestedBlockComment",
     "SELECT /* a /* b */ ; still comment */ 1; SELECT 2",
     {"SELECT /* a /* b */ ; still comment */ 1", "SELECT 2"}},
    {"SlashStarSlashOpensOnly", "SELECT /*/ ; */ 1; SELECT 2", {"SELECT /*/ ; */ 1", "SELECT 2"}},
    {"MigrationHeaders",
     "-- Migration: 001 create\nCREATE TABLE t (id int);\n\n-- Migration: 002 alter\nALTER TABLE t "
     "ADD c text;\n",
     {"-- Migration: 001 create\nCREATE TABLE t (id int)",
      "-- Migration: 002 alter\nALTER TABLE t ADD c text"}},
    {"CommentAfterLastStatementDropped", "SELECT 1; -- the end\n/* really */", {"SELECT 1"}},
    {"CommentOnlyPieceBetweenStatements", "SELECT 1; /* x */ ; SELECT 2", {"SELECT 1", "SELECT 2"}},
};
INSTANTIATE_TEST_SUITE_P(SqlComments, SqlSplitterTest, testing::ValuesIn(kCommentCases), CaseName);

// A dollar body ends only at the same tag, matched case-sensitively, so other tags and $$ inside
// it are text. A positional $1, a lone $, a '$' not followed by a tag character, or a '$' inside
// an identifier opens nothing.
const SplitCase kDollarCases[] = {
    {"FunctionBody",
     "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql; SELECT 2",
     {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql", "SELECT 2"}},
    {"NamedTag",
     "CREATE FUNCTION g() RETURNS void AS $BODY$ BEGIN NULL; END; $BODY$ LANGUAGE plpgsql;",
     {"CREATE FUNCTION g() RETURNS void AS $BODY$ BEGIN NULL; END; $BODY$ LANGUAGE plpgsql"}},
    {"TagWithDigit",
     "SELECT $tag_1$ a; $tag_2$ b; $tag_1$; SELECT 2",
     {"SELECT $tag_1$ a; $tag_2$ b; $tag_1$", "SELECT 2"}},
    {"TagsAreCaseSensitive",
     "SELECT $a$ x; $A$ y; $a$; SELECT 2",
     {"SELECT $a$ x; $A$ y; $a$", "SELECT 2"}},
    {"NestedDifferentTags",
     "DO $outer$ BEGIN EXECUTE $inner$ SELECT 1; $inner$; PERFORM $$;$$; END $outer$; SELECT 2",
     {"DO $outer$ BEGIN EXECUTE $inner$ SELECT 1; $inner$; PERFORM $$;$$; END $outer$",
      "SELECT 2"}},
    {"DoBlock",
     "DO $$ BEGIN PERFORM 1; RAISE NOTICE 'x;y'; END $$;\nSELECT 2;",
     {"DO $$ BEGIN PERFORM 1; RAISE NOTICE 'x;y'; END $$", "SELECT 2"}},
    // Quotes and comments inside a dollar body are just text, even unbalanced ones.
    {"UnbalancedQuoteInsideBody",
     "SELECT $$ it's /* ; $$; SELECT 2",
     {"SELECT $$ it's /* ; $$", "SELECT 2"}},
    {"PositionalIsNoQuote", "SELECT $1, $2; SELECT $1 + $2", {"SELECT $1, $2", "SELECT $1 + $2"}},
    {"TagHoldsOnlyIdentifierChars", "SELECT $a; SELECT b$", {"SELECT $a", "SELECT b$"}},
    {"DollarInsideIdentifier", "SELECT a$b$ FROM t; SELECT 2", {"SELECT a$b$ FROM t", "SELECT 2"}},
    {"LoneDollar", "SELECT $ ; SELECT 2", {"SELECT $", "SELECT 2"}},
};
INSTANTIATE_TEST_SUITE_P(SqlDollar, SqlSplitterTest, testing::ValuesIn(kDollarCases), CaseName);

// No statement comes from empty, blank, comment-only or semicolon-only input. Blanks are trimmed
// even at the end of a line comment, and a lone CR also ends a line comment. Inner line breaks and
// non-ASCII text are kept as they were.
const SplitCase kShapeCases[] = {
    {"Empty", "", {}},
    {"BlanksOnly", "  \n\t\r\n ", {}},
    {"CommentsOnly", "-- just a note\n/* and a block */\n", {}},
    {"SemicolonsOnly", " ; ;;\n;", {}},
    {"EmptyStatementsDropped", "SELECT 1;;; SELECT 2;", {"SELECT 1", "SELECT 2"}},
    {"LastWithoutSemicolon", "SELECT 1;\n  SELECT 2  \n", {"SELECT 1", "SELECT 2"}},
    {"LastEndsInLineComment", "SELECT 1; SELECT 2 -- done", {"SELECT 1", "SELECT 2 -- done"}},
    {"BlanksEndingLineCommentTrimmed",
     "SELECT 1 -- note \t\n; SELECT 2",
     {"SELECT 1 -- note", "SELECT 2"}},
    {"InnerLinesKept", "INSERT INTO t\nVALUES (1);", {"INSERT INTO t\nVALUES (1)"}},
    {"CrLf",
     "SELECT 1;\r\n-- note\r\nSELECT 'a;b'\r\n  FROM t;\r\n",
     {"SELECT 1", "-- note\r\nSELECT 'a;b'\r\n  FROM t"}},
    {"LineCommentEndsAtCarriageReturn", "SELECT 1 -- c\r; SELECT 2", {"SELECT 1 -- c", "SELECT 2"}},
    {"NonAsciiKept",
     "INSERT INTO t VALUES ('café;ü'); SELECT 'ß'",
     {"INSERT INTO t VALUES ('café;ü')", "SELECT 'ß'"}},
};
INSTANTIATE_TEST_SUITE_P(SqlShape, SqlSplitterTest, testing::ValuesIn(kShapeCases), CaseName);

// A quote or comment left open swallows the rest, semicolons included, and the
// server gets to report it; nothing may read past the end.
const SplitCase kUnterminatedCases[] = {
    {"String", "SELECT 1; SELECT 'abc; def", {"SELECT 1", "SELECT 'abc; def"}},
    {"EscapeStringEndingInBackslash", "SELECT 1; SELECT E'abc\\", {"SELECT 1", "SELECT E'abc\\"}},
    {"EscapeStringEndingInEscapedQuote",
     "SELECT 1; SELECT E'abc\\'",
     {"SELECT 1", "SELECT E'abc\\'"}},
    {"QuotedIdentifier", "SELECT 1; SELECT \"abc;", {"SELECT 1", "SELECT \"abc;"}},
    {"BlockCommentOnly", "SELECT 1; /* open ; comment", {"SELECT 1"}},
    {"NestedBlockCommentClosedOnce",
     "SELECT 1; SELECT /* a /* b */ ; 2",
     {"SELECT 1", "SELECT /* a /* b */ ; 2"}},
    {"DollarBody", "SELECT 1; DO $$ BEGIN;", {"SELECT 1", "DO $$ BEGIN;"}},
    {"TrailingBlanksTrimmed", "SELECT 1; SELECT $a$ x; \r\n", {"SELECT 1", "SELECT $a$ x;"}},
    {"DollarTagAtEnd", "SELECT 1; SELECT $abc", {"SELECT 1", "SELECT $abc"}},
    {"DollarAtEnd", "SELECT 1; SELECT $", {"SELECT 1", "SELECT $"}},
    {"EAtEnd", "SELECT 1; SELECT e", {"SELECT 1", "SELECT e"}},
    {"DashAtEnd", "SELECT 1; SELECT 2 -", {"SELECT 1", "SELECT 2 -"}},
    {"SlashAtEnd", "SELECT 1; SELECT 2 /", {"SELECT 1", "SELECT 2 /"}},
};
// An open block comment leaves nothing, like any comment-only piece. A statement ending in a bare
// '$', 'e', '-' or '/' is kept as written.
INSTANTIATE_TEST_SUITE_P(SqlUnterminated, SqlSplitterTest, testing::ValuesIn(kUnterminatedCases),
                         CaseName);

// The biggest migration scripts are bulk INSERTs of single rows; how fast
// they split is a figure of bench/schema_bench.
TEST(SqlSplitterLargeScriptTest, TenThousandInsertsSplitOneByOne) {
    // Every line has a semicolon inside its quoted value, so exactly 10000 statements come out
    // only if quotes are honoured.
    constexpr int kCount = 10000;
    QString script;
    for (int i = 0; i < kCount; ++i)
        script +=
            QStringLiteral("INSERT INTO produto (id, descricao) VALUES (%1, 'item; %1');\n").arg(i);

    const std::vector<QString> statements = SplitSqlScript(script);

    // The count is cast to size_t so that it compares with the vector's size type.
    ASSERT_EQ(statements.size(), static_cast<size_t>(kCount));
    // Index 4321 holds row 4321: order is preserved, the semicolon is dropped and the quoted one
    // is kept.
    EXPECT_EQ(statements[4321],
              QStringLiteral("INSERT INTO produto (id, descricao) VALUES (4321, 'item; 4321')"));
    EXPECT_EQ(statements.back(),
              QStringLiteral("INSERT INTO produto (id, descricao) VALUES (9999, 'item; 9999')"));
}

} // namespace
} // namespace qv::db
