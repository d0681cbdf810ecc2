#pragma once

#include <QByteArray>

#include <optional>

namespace qv {

class FonteBytes;

// The version resource (type 16) of a Windows executable or library, found
// through the resource directory: the entry with id 1 when there is one, else
// the first; its first language. Nothing when the bytes are not a PE file, it
// has no version resource, or any offset or length leaves the file.
std::optional<QByteArray> blocoVersaoPe(const FonteBytes& fonte);

} // namespace qv
