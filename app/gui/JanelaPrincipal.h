#pragma once

#include <QStringList>

namespace qv {

// Creates the data modules and the main window and runs the event loop.
int executaJanelaPrincipal(const QStringList& argumentos);

} // namespace qv
