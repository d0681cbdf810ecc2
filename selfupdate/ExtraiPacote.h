#pragma once

#include "selfupdate/EspacoDisco.h"

#include <QString>

namespace qv {

// An archive entry's name as a path inside the target folder ("/" between
// parts); empty when the name is refused: empty, absolute (a leading "/" or
// "\", a drive or any ":"), or holding a ".." part.
QString caminhoDaEntrada(const QString& nome);

struct LimitesPacote {
    qint64 limiteBytes = -1; // what the package unpacks to, in all; negative: no limit
    EspacoLivre espacoLivre; // empty: the volume is asked
};

struct ResultadoExtracao {
    bool extraido = false;
    // Why not, when there is more to say than "not a valid package": the
    // size, the disk, a file that could not be replaced. For the log.
    QString motivo;
    explicit operator bool() const { return extraido; }
};

// Unpacks a ZIP package over the folder (sub-folders created, existing files
// replaced) and deletes it, all or nothing: everything is unpacked first into
// a new folder beside the program's, and moved in only when complete. Refused
// when the file is not a ZIP archive, any entry is refused by
// caminhoDaEntrada or is a link, what it unpacks to is above the limit or
// does not fit on the disk; then, and on any failure on the way, the folder is
// left as it was and the package kept.
ResultadoExtracao ExtraiPacote(const QString& arquivo, const QString& pasta,
                               const LimitesPacote& limites = {});

} // namespace qv
