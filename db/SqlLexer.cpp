/*
 * Tokenises SQL text one token per next() call: the token at pos_ is classified and pos_ moves
 * past it, so a caller loops until Kind::End. Quoted strings, quoted identifiers, E-strings,
 * dollar quotes and both kinds of comment are taken whole, so nothing inside them shows up as a
 * word or a symbol. Any character not otherwise classified becomes a one-character Symbol.
 */
#include "db/SqlLexer.h"

namespace qv::db {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool SqlLexer::isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool SqlLexer::isIdentifierStart(char16_t c) {
    // Every character at or above 0x80 counts as a letter, so non-ASCII identifiers lex as words.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool SqlLexer::isIdentifierChar(char16_t c) {
    return isIdentifierStart(c) || isDigit(c) || c == u'$';
}

SqlLexer::Token SqlLexer::next() {
    const qsizetype size = sql_.size();
    const qsizetype begin = pos_;
    if (begin >= size) return {Kind::End, size, size};

    const char16_t c = sql_[begin].unicode();
    const char16_t next = at(begin + 1);
    Kind kind = Kind::Symbol;
    qsizetype end = begin + 1;

    if (isSpace(c)) {
        kind = Kind::Space;
        while (end < size && isSpace(sql_[end].unicode()))
            ++end;
    } else if (c == u'\'' || c == u'"') {
        kind = Kind::Quoted;
        // An unclosed quote runs to the end of the text.
        end = endOfQuote(begin + 1, c, false);
    } else if ((c == u'E' || c == u'e') && next == u'\'') {
        // Only reached at the start of a word: a word swallows its own letters,
        // so the 'e' of "type'...'" never gets here.
        kind = Kind::Quoted;
        end = endOfQuote(begin + 2, u'\'', true);
    } else if (c == u'-' && next == u'-') {
        kind = Kind::Comment;
        while (end < size && sql_[end] != u'\n' && sql_[end] != u'\r')
            ++end;
    } else if (c == u'/' && next == u'*') {
        kind = Kind::Comment;
        end = endOfBlockComment(begin + 2);
    } else if (c == u'$' && isDigit(next)) {
        kind = Kind::Positional;
        while (end < size && isDigit(sql_[end].unicode()))
            ++end;
    } else if (c == u'$') {
        // A '$' inside a word never gets here either, which keeps "a$b$" an identifier.
        const qsizetype quoteEnd = endOfDollarQuote(begin);
        // When no dollar quote opens here, the '$' stays a one-character Symbol.
        if (quoteEnd != begin) {
            kind = Kind::Quoted;
            end = quoteEnd;
        }
    } else if (isIdentifierStart(c)) {
        kind = Kind::Word;
        while (end < size && isIdentifierChar(sql_[end].unicode()))
            ++end;
    }

    pos_ = end;
    return {kind, begin, end};
}

qsizetype SqlLexer::endOfQuote(qsizetype from, char16_t quote, bool backslashEscapes) const {
    const qsizetype size = sql_.size();
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = sql_[i].unicode();
        if (backslashEscapes && c == u'\\') {
            // Skipping the escaped character keeps \' from ending an E-string.
            ++i; // the escaped character, whatever it is
        } else if (c == quote) {
            // A doubled quote is an escaped quote: in 'it''s' the pair is skipped and the string
            // ends at the last quote.
            if (at(i + 1) != quote) return i + 1;
            ++i; // a doubled quote stands for itself
        }
    }
    return size;
}

qsizetype SqlLexer::endOfBlockComment(qsizetype from) const {
    const qsizetype size = sql_.size();
    int depth = 1;
    qsizetype i = from;
    while (i < size) {
        const char16_t c = sql_[i].unicode();
        const char16_t next = at(i + 1);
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

qsizetype SqlLexer::endOfDollarQuote(qsizetype begin) const {
    // The tag is an identifier without '$'; a leading digit makes it a positional parameter.
    qsizetype tagEnd = begin + 1;
    if (isIdentifierStart(at(tagEnd))) {
        while (tagEnd < sql_.size() && isIdentifierChar(sql_[tagEnd].unicode()) &&
               sql_[tagEnd] != u'$')
            ++tagEnd;
    }
    if (at(tagEnd) != u'$') return begin;

    const QStringView delimiter = sql_.sliced(begin, tagEnd + 1 - begin);
    // The closing delimiter must repeat the tag exactly, as in $fn$ ... $fn$; an unclosed one runs
    // to the end of the text.
    const qsizetype close = sql_.indexOf(delimiter, tagEnd + 1);
    return close < 0 ? sql_.size() : close + delimiter.size();
}

} // namespace qv::db
