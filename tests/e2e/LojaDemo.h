#pragma once

#include "sample/LojaExemplo.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::test {

// The demo's store, for the end-to-end runs: the sample store in a central
// database that has the schema, with three offline terminals whose databases
// are `bancos`; the first two on 127.0.0.1 and 127.0.0.2, the third moved to
// ipSemResposta(), where nothing listens, with carimboAntigo() as both of its
// time stamps.
std::vector<sample::TerminalExemplo> montaLojaDemo(db::Connection& central,
                                                   const QStringList& bancos);
QString ipSemResposta();
QString carimboAntigo();

// arquivo.ini in `pasta` for that central database on the test server.
bool escreveIniDemo(const QString& pasta, const QString& central);

} // namespace qv::test
