#pragma once

#include <QString>

namespace qv {

// The text without the blanks and control characters (every code up to
// U+0020) at both ends: the trim the store's other systems apply before they
// call a text empty or measure it.
QString aparado(const QString& texto);

} // namespace qv
