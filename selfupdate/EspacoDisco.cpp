/*
 * Measures free space on a folder's volume and words a shortfall for the log. Callers may inject
 * their own free-space reader.
 */
#include "selfupdate/EspacoDisco.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace qv {

qint64 espacoLivre(const QString& pasta) {
    // The folder may not exist yet: ask for the nearest one that does.
    QFileInfo info(pasta);
    // Climbs one parent at a time until a path exists. The path comparison stops where a path is
    // its own parent.
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info.setFile(info.absolutePath());
    const QStorageInfo volume(info.absoluteFilePath());
    return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
}

QString faltaEspaco(qint64 bytes, const QString& pasta, const EspacoLivre& livre) {
    const qint64 disponivel = livre ? livre(pasta) : espacoLivre(pasta);
    // With 100 MiB free, 68 MiB fits beside the 32 MiB reserve and 69 MiB does not.
    if (disponivel < 0 || disponivel - kReservaDisco >= bytes) return {};
    return QStringLiteral(
               "Espaço livre insuficiente em %1: a atualização precisa de %2 bytes e há %3 "
               "(reservados %4).")
        .arg(QDir::toNativeSeparators(pasta))
        .arg(bytes)
        .arg(disponivel)
        .arg(kReservaDisco);
}

} // namespace qv
