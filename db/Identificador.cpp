/*
 * Quotes SQL identifiers so the server reads each name literally.
 */
#include "db/Identificador.h"

namespace qv::db {

QString citaIdentificador(const QString& nome) {
    QString r = nome;
    // Embedded quotes are doubled, so a"b becomes "a""b".
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

QString citaIdentificadores(const QStringList& nomes) {
    QStringList citados;
    citados.reserve(nomes.size());
    for (const QString& n : nomes)
        citados << citaIdentificador(n);
    return citados.join(QLatin1String(", "));
}

} // namespace qv::db
