#pragma once

#include <QString>

namespace qv {

// An archive entry's name as a path inside the target folder ("/" between
// parts); empty when the name is refused: empty, absolute (a leading "/" or
// "\", a drive or any ":"), or holding a ".." part.
QString caminhoDaEntrada(const QString& nome);

// Unpacks a ZIP package into the folder (sub-folders created, existing files
// replaced) and deletes it. False when the file is not a ZIP archive, any
// entry is refused by caminhoDaEntrada or is a link, or anything fails; when
// an entry is refused nothing at all is written.
bool ExtraiPacote(const QString& arquivo, const QString& pasta);

} // namespace qv
