#pragma once

#include <QStringView>

namespace qv::db {

// Cuts PostgreSQL text into tokens just finely enough to tell plain code,
// where ';' ends a statement and ':name' is a placeholder, from the quotes and
// comments where neither means anything. It is not a parser: only the places
// that decide where a quote or comment starts are recognised.
//
// Assumes standard_conforming_strings is on (the default since 9.1), so a
// backslash escapes only inside E'...'. Quotes and comments left open run to
// the end of the text; no input can make the scanner read out of range.
class SqlLexer {
public:
    enum class Kind {
        End,        // nothing left
        Space,      // a run of blanks and line breaks
        Word,       // identifier or key word, swallowing any '$' after its first character
        Positional, // $1, $2, ...
        Symbol,     // one other character of code: ';', ':', '(', a digit ...
        Quoted,     // '...', E'...', "..." or $tag$...$tag$
        Comment,    // -- up to the line break, or /* ... */ nested
    };

    // Half-open range [begin, end) of the text given to the constructor.
    struct Token {
        Kind kind = Kind::End;
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    // The text must outlive the lexer.
    explicit SqlLexer(QStringView sql) : sql_(sql) {}

    // The next token; Kind::End (an empty range at the end) once the text is used up.
    Token next();

    QStringView text(const Token& token) const {
        return sql_.sliced(token.begin, token.end - token.begin);
    }

    // The server's own blank set, not Unicode's: a no-break space is part of
    // an identifier to PostgreSQL, not a separator.
    static bool isSpace(char16_t c);
    // Letters, '_' and anything beyond ASCII, as the server treats them.
    static bool isIdentifierStart(char16_t c);
    // An identifier start, a digit or '$'.
    static bool isIdentifierChar(char16_t c);

private:
    char16_t at(qsizetype pos) const { return pos < sql_.size() ? sql_[pos].unicode() : u'\0'; }
    qsizetype endOfQuote(qsizetype from, char16_t quote, bool backslashEscapes) const;
    qsizetype endOfBlockComment(qsizetype from) const;
    // 'begin' is a '$'; returns 'begin' when no dollar-quote delimiter opens there.
    qsizetype endOfDollarQuote(qsizetype begin) const;

    QStringView sql_;
    qsizetype pos_ = 0;
};

} // namespace qv::db
