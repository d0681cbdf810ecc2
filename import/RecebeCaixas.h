#pragma once

#include "import/AjustesImportacao.h"
#include "visita/AmbienteCaixa.h"

namespace qv {

class TDM1;
struct AmbienteImportacao;

// The import cycle: every offline terminal of the list, in ascending
// numerocaixa, delivers its sales and then its closed cash sessions, and its
// central caixa row gets the central server's time as its last import. A
// terminal that cannot be reached, or whose database lacks what the cycle
// reads, is skipped with one log line. Failures of a step are logged and the
// cycle goes on; only the cycle's own central statements (the terminal list,
// the time stamp) end it and reach the caller. Nothing in it waits for a
// person: `aviso` shows what must be seen. Each terminal's outcome goes to
// `ajustes.estado`; `ajustes.interrompe` ends the cycle at its next safe
// point (between terminals, sales or sessions), and a terminal stopped so
// keeps its last import time.
void RecebeCaixas(TDM1& dm, db::Connection& estoque, LogArquivo& log, UserInterface& ui,
                  const AvisoSemEspera& aviso, const AjustesImportacao& ajustes = {});

// One connected terminal whose schema the visit checked: its sales, then
// its sessions. False when a stop request or a lost terminal connection
// ended it before its end.
bool importaTerminal(const AmbienteImportacao& ambiente);

} // namespace qv
