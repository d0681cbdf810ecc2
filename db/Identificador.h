#pragma once

#include <QString>
#include <QStringList>

namespace qv::db {

// A table or column name written as a quoted SQL identifier, so a name can
// never change what a statement does.
QString citaIdentificador(const QString& nome);
QString citaIdentificadores(const QStringList& nomes);

} // namespace qv::db
