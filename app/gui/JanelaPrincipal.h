#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Checks that no other copy runs, then creates the data modules on the
// cycles' thread and the main window, and runs the event loop. A second copy
// says so in a standard message box and ends (exit code 1) before anything
// else is made, so it touches no database. pastaTrava: where the
// single-instance lock lives; empty: ProgramPaths::pastaTrava.
int executaJanelaPrincipal(const QStringList& argumentos, const QString& pastaTrava = {});

} // namespace qv
