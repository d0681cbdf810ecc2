#pragma once

#include <QStringList>

#include <cstdio>

namespace qv {

// --situacao [--pasta DIR]: reads the terminals' situation kept in the
// central database and prints a summary line and one line per terminal of
// the list, in the monitoring plugins' convention. Exit code 0 all current,
// 1 a warning, 2 a terminal failing or not synced past its limit, 3 the
// central database could not be read. Writes nothing and takes no lock, so
// it runs beside the window and the cycles.
int executaSituacao(const QStringList& argumentos, std::FILE* saida);

} // namespace qv
