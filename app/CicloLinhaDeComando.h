#pragma once

#include "app/LinhaDeComando.h"

#include <QStringList>

#include <cstdio>

namespace qv {

// A run without a window: the single-instance lock (cycles only), the
// start-up's database steps, then the cycle asked for. Alerts go to `erros`
// and the log, questions answer no, nothing waits for a key. Returns 0 when
// the run went to its end, 1 otherwise.
int executaCicloLinhaDeComando(ModoExecucao modo, const QStringList& argumentos, std::FILE* saida,
                               std::FILE* erros);

} // namespace qv
