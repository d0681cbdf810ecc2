#pragma once

#include <QString>
#include <QStringList>

namespace qv {

namespace db {
class Params;
} // namespace db

struct AmbienteExportacao;

// Runs statements on the terminal in order, sent as one batch, each committed on its
// own. A failing statement does not stop the rest: its error is logged under
// `contexto` and shown without waiting. Returns how many failed. Only a lost
// connection, which keeps the script from running at all, reaches the caller.
int executaScriptTerminal(const AmbienteExportacao& ambiente, const QStringList& comandos,
                          const db::Params& parametros, const QString& contexto);

} // namespace qv
