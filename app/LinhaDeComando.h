#pragma once

#include <QStringList>

namespace qv {

// Whether the arguments ask for a step that runs without a window.
bool ehLinhaDeComando(const QStringList& argumentos);

// Runs that step and returns the process exit code.
int executaLinhaDeComando(const QStringList& argumentos);

} // namespace qv
