#pragma once

#include <QString>

namespace qv {

// Saves the whole virtual screen (every monitor, in their places) as a
// 24-bit BMP at the path, creating its folder. False when the screen has no
// area, nothing could be grabbed or the file could not be written.
bool capturaTelaBmp(const QString& caminho);

} // namespace qv
