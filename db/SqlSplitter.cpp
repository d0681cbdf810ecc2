#include "db/SqlSplitter.h"

#include "db/SqlLexer.h"

namespace qv::db {

std::vector<QString> SplitSqlScript(const QString& script) {
    std::vector<QString> statements;
    SqlLexer lexer(script);

    // The statement runs from its first to its last non-blank token, which
    // trims it with the server's notion of blank rather than Unicode's.
    qsizetype first = -1;
    qsizetype last = -1;
    bool hasCode = false;
    const auto finish = [&] {
        if (hasCode) {
            // A line comment keeps its trailing blanks, an unclosed quote the
            // blanks up to the end of the script.
            while (last > first && SqlLexer::isSpace(script[last - 1].unicode()))
                --last;
            statements.push_back(QStringView(script).sliced(first, last - first).toString());
        }
        first = -1;
        hasCode = false;
    };

    for (SqlLexer::Token token = lexer.next(); token.kind != SqlLexer::Kind::End;
         token = lexer.next()) {
        if (token.kind == SqlLexer::Kind::Symbol && script[token.begin] == u';') {
            finish();
            continue;
        }
        if (token.kind == SqlLexer::Kind::Space) continue;
        if (first < 0) first = token.begin;
        last = token.end;
        if (token.kind != SqlLexer::Kind::Comment) hasCode = true;
    }
    finish();
    return statements;
}

} // namespace qv::db
