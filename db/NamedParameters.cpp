#include "db/NamedParameters.h"

#include "db/DbError.h"
#include "db/SqlLexer.h"

#include <QHash>

namespace qv::db {

namespace {

bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// A word never starts with a digit, so only the ASCII subset needs checking;
// "a$b" or "café" stay as written rather than losing their tail.
bool IsName(QStringView word) {
    for (const QChar c : word) {
        if (!IsNameChar(c.unicode())) return false;
    }
    return !word.isEmpty();
}

// Feeds every token to 'visit' with whether it is a placeholder's name (the
// token before it being the colon), until 'visit' returns false.
template <typename Visit> void WalkTokens(QStringView sql, Visit&& visit) {
    SqlLexer lexer(sql);
    bool afterMarker = false;
    for (SqlLexer::Token token = lexer.next(); token.kind != SqlLexer::Kind::End;
         token = lexer.next()) {
        const bool isName =
            afterMarker && token.kind == SqlLexer::Kind::Word && IsName(lexer.text(token));
        if (!visit(token, isName)) return;
        // "::" is a cast and "x:" a slice bound; the colon after them is no marker.
        afterMarker =
            token.kind == SqlLexer::Kind::Symbol && sql[token.begin] == u':' &&
            (token.begin == 0 || (sql[token.begin - 1] != u':' &&
                                  !SqlLexer::isIdentifierChar(sql[token.begin - 1].unicode())));
    }
}

} // namespace

ParsedQuery ParseNamedParameters(const QString& sql) {
    ParsedQuery result;
    result.sql.reserve(sql.size());
    QHash<QString, qsizetype> numbers;
    bool hasPositional = false;

    WalkTokens(sql, [&](const SqlLexer::Token& token, bool isName) {
        const QStringView text = QStringView(sql).sliced(token.begin, token.end - token.begin);
        if (token.kind == SqlLexer::Kind::Positional) hasPositional = true;
        if (!isName) {
            result.sql.append(text);
            return true;
        }
        const QString name = text.toString().toLower();
        auto found = numbers.constFind(name);
        if (found == numbers.constEnd()) {
            result.names.push_back(name);
            found = numbers.insert(name, static_cast<qsizetype>(result.names.size()));
        }
        result.sql.chop(1); // the ':' copied with the previous token
        result.sql.append(u'$').append(QString::number(found.value()));
        return true;
    });

    if (hasPositional && !result.names.empty())
        throw UsageError(QStringLiteral("SQL mistura parâmetros :nome com $n posicionais"));
    return result;
}

bool HasNamedParameters(const QString& sql) {
    bool found = false;
    WalkTokens(sql, [&](const SqlLexer::Token&, bool isName) {
        found = isName;
        return !found;
    });
    return found;
}

} // namespace qv::db
