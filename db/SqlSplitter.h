#pragma once

#include <QString>

#include <vector>

namespace qv::db {

// Splits a script of several statements at the semicolons that end them,
// leaving alone those inside quotes, comments and dollar-quoted bodies.
//
// Each statement comes back without its semicolon and without the blanks
// around it; comments stay in its text, since the server ignores them. Pieces
// holding only blanks and comments are dropped, there being nothing to send.
// A last statement without a semicolon is kept, and so is one whose quote or
// comment never closes: the server then reports the mistake, not us.
std::vector<QString> SplitSqlScript(const QString& script);

} // namespace qv::db
