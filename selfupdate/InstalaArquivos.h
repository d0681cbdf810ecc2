#pragma once

#include <QString>

namespace qv {

// Moves every file under `origem` to the same place under `destino`,
// replacing what is there, all or nothing: each file it replaces is first set
// aside in a folder beside them, and if any move fails every file already
// moved goes back, the set-aside ones return and the folders it created go.
// Folders of origem are created under destino. True when everything moved;
// otherwise destino is as it was and `motivo` (when given) names the file.
bool instalaArquivos(const QString& origem, const QString& destino, QString* motivo = nullptr);

} // namespace qv
