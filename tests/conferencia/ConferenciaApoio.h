#pragma once

#include "db/ConnectionParams.h"

#include <QString>
#include <QStringList>

namespace qv::test {

// What a --conferir run printed and returned.
struct SaidaConferencia {
    int codigo = -1;
    QStringList linhas;
};

// An arquivo.ini in `pasta` for the central database `bancoCentral` and the
// terminals, both on the test server of `servidor`.
void escreveIniConferencia(const QString& pasta, const db::ConnectionParams& servidor,
                           const QString& bancoCentral);

// Runs the command line with --conferir --pasta `pasta` and `extra`.
SaidaConferencia rodaConferencia(const QString& pasta, const QStringList& extra = {});

} // namespace qv::test
