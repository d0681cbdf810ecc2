#pragma once

#include "export/EstadoExportacao.h"

#include <QString>
#include <atomic>

namespace qv {

namespace db {
class Connection;
} // namespace db

class LogArquivo;
class UserInterface;

// The central maxima: the highest id of every change log (0 when empty),
// one column per log in the order of colunasVersao(), and before them the
// snapshot the statement saw.
QString sqlMaximosCentrais();

// Reads the maxima of a cycle. Entry ids are taken when a row is written but
// become visible when its transaction commits, so a transaction open at the
// moment of reading may still add entries below the maxima; only one that has
// written to a change log can. The reading waits (up to `limiteMs`) until the
// transactions of that snapshot that hold a write lock on a change log have
// ended; a transaction that wrote only elsewhere is not waited for. At the
// limit the versions of the logs still written are not firm and one log line
// names them with the age of the oldest writer. A stop request ends the wait
// with no version firm. Database errors reach the caller.
MaximosCentrais leMaximosCentrais(db::Connection& central, UserInterface& ui, LogArquivo& log,
                                  int limiteMs, const std::atomic<bool>* interrompe = nullptr);

} // namespace qv
