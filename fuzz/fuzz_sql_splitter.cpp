// Arbitrary bytes through the lexer, the script splitter and the named
// parameter rewriting. Each check is a property the real callers rely on; a
// broken one aborts, so libFuzzer keeps the input.

#include "db/DbError.h"
#include "db/NamedParameters.h"
#include "db/SqlLexer.h"
#include "db/SqlSplitter.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using qv::db::SqlLexer;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The tokens tile the text exactly, each one non-empty, so nothing is skipped,
// read twice or read past the end.
void CheckLexer(const QString& input) {
    SqlLexer lexer(input);
    qsizetype pos = 0;
    for (SqlLexer::Token token = lexer.next();; token = lexer.next()) {
        Check(token.begin == pos, "token does not start where the previous ended");
        if (token.kind == SqlLexer::Kind::End) {
            Check(token.end == input.size() && pos == input.size(),
                  "end before the end of the text");
            return;
        }
        Check(token.end > token.begin && token.end <= input.size(), "empty or out-of-range token");
        pos = token.end;
    }
}

// Splitting the same text naively is right when nothing can open a quote or a comment.
std::vector<QString> NaiveSplit(const QString& input) {
    std::vector<QString> out;
    for (const QString& piece : input.split(u';')) {
        qsizetype first = 0;
        qsizetype last = piece.size();
        while (first < last && SqlLexer::isSpace(piece[first].unicode()))
            ++first;
        while (last > first && SqlLexer::isSpace(piece[last - 1].unicode()))
            --last;
        if (last > first) out.push_back(piece.sliced(first, last - first));
    }
    return out;
}

void CheckSplit(const QString& input) {
    const std::vector<QString> statements = qv::db::SplitSqlScript(input);

    // In order and without overlap, each one a piece of the input: nothing
    // invented, nothing duplicated.
    qsizetype from = 0;
    for (const QString& statement : statements) {
        Check(!statement.isEmpty(), "empty statement");
        Check(!SqlLexer::isSpace(statement.front().unicode()) &&
                  !SqlLexer::isSpace(statement.back().unicode()),
              "statement not trimmed");
        const qsizetype at = input.indexOf(statement, from);
        Check(at >= 0, "statement is not a later piece of the input");
        from = at + statement.size();
    }
    Check(statements.size() <= static_cast<size_t>(input.count(u';')) + 1,
          "more statements than semicolons");

    if (!input.contains(u'\'') && !input.contains(u'"') && !input.contains(u'-') &&
        !input.contains(u'/') && !input.contains(u'$')) {
        Check(statements == NaiveSplit(input),
              "differs from a plain split where nothing is quoted");
    }

    // A statement ending in a line comment needs the line break before the
    // semicolon; a quote left open can only be in the last one and stays last.
    QStringList joined;
    for (const QString& statement : statements)
        joined.append(statement);
    Check(qv::db::SplitSqlScript(joined.join(QStringLiteral("\n;\n"))) == statements,
          "splitting the joined statements differs");
}

bool IsName(QStringView name) {
    if (name.isEmpty() || (name.front() >= u'0' && name.front() <= u'9')) return false;
    for (const QChar c : name) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')) return false;
    }
    return true;
}

void CheckParameters(const QString& input) {
    const bool hasNames = qv::db::HasNamedParameters(input);
    qv::db::ParsedQuery parsed;
    try {
        parsed = qv::db::ParseNamedParameters(input);
    } catch (const qv::db::UsageError&) {
        Check(hasNames, "threw on a text without names");
        return;
    }
    Check(hasNames == !parsed.names.empty(), "HasNamedParameters disagrees");
    if (parsed.names.empty()) {
        Check(parsed.sql == input, "text changed although no name was found");
        return;
    }

    for (size_t i = 0; i < parsed.names.size(); ++i) {
        Check(IsName(parsed.names[i]), "name is not a lower-case identifier");
        for (size_t j = 0; j < i; ++j)
            Check(parsed.names[i] != parsed.names[j], "name listed twice");
    }

    // Putting ':name' back for each $n gives the input again (up to the case
    // of the names), and the numbers first appear in order 1, 2, 3 ...
    SqlLexer lexer(parsed.sql);
    QString restored;
    size_t seen = 0;
    std::vector<bool> used(parsed.names.size(), false);
    for (SqlLexer::Token token = lexer.next(); token.kind != SqlLexer::Kind::End;
         token = lexer.next()) {
        const QStringView text = lexer.text(token);
        if (token.kind != SqlLexer::Kind::Positional) {
            restored.append(text);
            continue;
        }
        bool ok = false;
        const qulonglong number = text.sliced(1).toULongLong(&ok);
        Check(ok && number >= 1 && number <= parsed.names.size(),
              "placeholder number out of range");
        if (!used[number - 1]) {
            Check(number == seen + 1, "placeholders not numbered in order of first appearance");
            used[number - 1] = true;
            ++seen;
        }
        restored.append(u':').append(parsed.names[number - 1]);
    }
    Check(seen == parsed.names.size(), "a name without a placeholder");
    Check(restored.compare(input, Qt::CaseInsensitive) == 0,
          "restored text differs from the input");

    // The rewritten text holds no name any more and passes through unchanged.
    const qv::db::ParsedQuery again = qv::db::ParseNamedParameters(parsed.sql);
    Check(again.names.empty() && again.sql == parsed.sql, "rewriting twice changes the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckLexer(input);
    CheckSplit(input);
    CheckParameters(input);
    return 0;
}
