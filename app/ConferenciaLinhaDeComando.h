#pragma once

#include <QStringList>

#include <cstdio>

namespace qv {

// --conferir [--desde DD/MM/AAAA] [--pasta DIR]: compares every offline
// terminal's sales with the central database and prints the report; with
// --cadastros instead, its master data with what the export sends it, and
// with --reparar as well each differing table is set to reload next cycle.
// Exit code 0 when everything matches, 1 when something differs or a
// database could not be read, 2 for a wrong command line. Only --reparar
// writes.
int executaConferencia(const QStringList& argumentos);
// The same, writing the report and the command-line errors where told.
int executaConferencia(const QStringList& argumentos, std::FILE* saida, std::FILE* erros);

} // namespace qv
