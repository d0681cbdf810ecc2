#pragma once

#include <QByteArray>

#include <optional>

namespace qv {

class FonteBytes;

// Where our own programs carry their version block on systems whose
// executables are ELF files.
inline constexpr char kSecaoVersaoElf[] = ".qvversao";

// The contents of that section of a little-endian ELF file (32 or 64 bits);
// nothing when the bytes are not such a file, the section is missing, or any
// offset or length leaves the file.
std::optional<QByteArray> blocoVersaoElf(const FonteBytes& fonte);

} // namespace qv
