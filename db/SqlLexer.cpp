#include "db/SqlLexer.h"

namespace qv::db {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool SqlLexer::IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool SqlLexer::IsIdentifierStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool SqlLexer::IsIdentifierChar(char16_t c) {
    return IsIdentifierStart(c) || IsDigit(c) || c == u'$';
}

SqlLexer::Token SqlLexer::Next() {
    const qsizetype size = m_sql.size();
    const qsizetype begin = m_pos;
    if (begin >= size) return {Kind::End, size, size};

    const char16_t c = m_sql[begin].unicode();
    const char16_t next = At(begin + 1);
    Kind kind = Kind::Symbol;
    qsizetype end = begin + 1;

    if (IsSpace(c)) {
        kind = Kind::Space;
        while (end < size && IsSpace(m_sql[end].unicode()))
            ++end;
    } else if (c == u'\'' || c == u'"') {
        kind = Kind::Quoted;
        end = EndOfQuote(begin + 1, c, false);
    } else if ((c == u'E' || c == u'e') && next == u'\'') {
        // Only reached at the start of a word: a word swallows its own letters,
        // so the 'e' of "type'...'" never gets here.
        kind = Kind::Quoted;
        end = EndOfQuote(begin + 2, u'\'', true);
    } else if (c == u'-' && next == u'-') {
        kind = Kind::Comment;
        while (end < size && m_sql[end] != u'\n' && m_sql[end] != u'\r')
            ++end;
    } else if (c == u'/' && next == u'*') {
        kind = Kind::Comment;
        end = EndOfBlockComment(begin + 2);
    } else if (c == u'$' && IsDigit(next)) {
        kind = Kind::Positional;
        while (end < size && IsDigit(m_sql[end].unicode()))
            ++end;
    } else if (c == u'$') {
        // A '$' inside a word never gets here either, which keeps "a$b$" an identifier.
        const qsizetype quoteEnd = EndOfDollarQuote(begin);
        if (quoteEnd != begin) {
            kind = Kind::Quoted;
            end = quoteEnd;
        }
    } else if (IsIdentifierStart(c)) {
        kind = Kind::Word;
        while (end < size && IsIdentifierChar(m_sql[end].unicode()))
            ++end;
    }

    m_pos = end;
    return {kind, begin, end};
}

qsizetype SqlLexer::EndOfQuote(qsizetype from, char16_t quote, bool backslashEscapes) const {
    const qsizetype size = m_sql.size();
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = m_sql[i].unicode();
        if (backslashEscapes && c == u'\\') {
            ++i; // the escaped character, whatever it is
        } else if (c == quote) {
            if (At(i + 1) != quote) return i + 1;
            ++i; // a doubled quote stands for itself
        }
    }
    return size;
}

qsizetype SqlLexer::EndOfBlockComment(qsizetype from) const {
    const qsizetype size = m_sql.size();
    int depth = 1;
    qsizetype i = from;
    while (i < size) {
        const char16_t c = m_sql[i].unicode();
        const char16_t next = At(i + 1);
        if (c == u'/' && next == u'*') {
            ++depth;
            i += 2;
        } else if (c == u'*' && next == u'/') {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return size;
}

qsizetype SqlLexer::EndOfDollarQuote(qsizetype begin) const {
    // The tag is an identifier without '$'; a leading digit makes it a positional parameter.
    qsizetype tagEnd = begin + 1;
    if (IsIdentifierStart(At(tagEnd))) {
        while (tagEnd < m_sql.size() && IsIdentifierChar(m_sql[tagEnd].unicode()) &&
               m_sql[tagEnd] != u'$')
            ++tagEnd;
    }
    if (At(tagEnd) != u'$') return begin;

    const QStringView delimiter = m_sql.sliced(begin, tagEnd + 1 - begin);
    const qsizetype close = m_sql.indexOf(delimiter, tagEnd + 1);
    return close < 0 ? m_sql.size() : close + delimiter.size();
}

} // namespace qv::db
