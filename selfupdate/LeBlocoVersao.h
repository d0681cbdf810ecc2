#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

class FonteBytes;

// The version block of a program file: the version resource of a Windows
// program, or our own section of an ELF program, as long as the block's own
// length field says. Empty when the file has none or cannot be read.
QByteArray leBlocoVersao(const FonteBytes& fonte);
QByteArray leBlocoVersao(const QString& arquivo);

} // namespace qv
