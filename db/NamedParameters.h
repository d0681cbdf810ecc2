#pragma once

#include <QString>

#include <vector>

namespace qv::db {

// A statement with its ':name' placeholders turned into libpq's $1, $2, ...
struct ParsedQuery {
    QString sql;
    // Lower-cased, in order of first appearance: names[0] is $1.
    std::vector<QString> names;
};

// Rewrites each ':name' (name = [A-Za-z_][A-Za-z0-9_]*, a whole word) found in
// plain code; quotes, comments and dollar-quoted bodies are left untouched.
// Names compare case-insensitively, and a repeated name reuses its number.
//
// Not placeholders: the cast '::type', ':=', a colon before a digit or a
// blank, and a colon right after a word or a number, as in the array slices
// a[1:2] and a[lo:hi]; rewriting the last would glue "$n" onto the word.
//
// Throws UsageError when the text mixes ':name' with positional $n written
// by hand: the two numberings would collide.
ParsedQuery ParseNamedParameters(const QString& sql);

// Whether ParseNamedParameters would find at least one name; never throws.
bool HasNamedParameters(const QString& sql);

} // namespace qv::db
