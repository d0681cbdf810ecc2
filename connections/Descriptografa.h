#pragma once

#include <QString>

namespace qv {

// Unscrambles a password kept in the settings file. Each 16-bit character is
// XOR-ed with the key character at its position (the key repeats from its
// start); a character equal to its key character is kept as it is, so the
// routine is its own inverse and also produces the scrambled form. An empty
// key leaves the text unchanged.
QString Descriptografa(const QString& texto, const QString& chave);

} // namespace qv
