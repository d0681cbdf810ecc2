#pragma once

#include <QString>

#include <functional>

namespace qv {

// Bytes this user may still write on the volume of a folder; negative when it
// cannot be told.
qint64 espacoLivre(const QString& pasta);
using EspacoLivre = std::function<qint64(const QString& pasta)>;

// Left free after a package is saved or unpacked, so the update never fills
// the disk the program and its log live on.
inline constexpr qint64 kReservaDisco = 32LL * 1024 * 1024;

// Why `bytes` more cannot go into the folder's volume; empty when they fit
// with the reserve left, or when the free space cannot be told.
QString faltaEspaco(qint64 bytes, const QString& pasta, const EspacoLivre& livre);

} // namespace qv
