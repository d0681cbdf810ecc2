#pragma once

#include "persistence/NoJson.h"

#include <QStringView>

#include <optional>

namespace qv::LeitorJson {

// Deeper nesting than this is refused, so a hostile text cannot exhaust the
// stack.
inline constexpr int kProfundidadeMaxima = 200;

// Parses JSON text into a tree. Besides quoted keys, an object key may be a
// bare identifier (a letter, '$' or '_', then letters, digits or '_')
// followed directly by ':' or '='. Nothing when the text is not one whole
// value with blanks around it.
std::optional<NoJson> le(QStringView texto);

} // namespace qv::LeitorJson
