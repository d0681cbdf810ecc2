#pragma once

#include "db/ConnectionParams.h"

#include <QString>

namespace qv {

struct Configuracoes;

// The central database as arquivo.ini names it. Raises ErroInteiroInvalido for a
// port that is no whole number.
db::ConnectionParams parametrosCentral(const Configuracoes& configuracoes);

// One terminal's database as the cycles reach it: the [pdv] credentials, the
// time-out, keepalives, and the mark that keeps the terminal's change-log
// triggers out of the program's own writes. Raises ErroInteiroInvalido for a port
// that is no whole number.
db::ConnectionParams parametrosTerminal(const Configuracoes& configuracoes, const QString& ip,
                                        const QString& banco);

} // namespace qv
