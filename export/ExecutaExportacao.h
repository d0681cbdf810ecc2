#pragma once

#include "export/AjustesExportacao.h"
#include "export/AmbienteExportacao.h"

namespace qv {

class TDM1;
struct MaximosCentrais;

// The export cycle: every offline terminal of the list, one after the other,
// is brought to the central maxima read at the start. A terminal that cannot
// be reached is skipped (ConectaBancoPDV logs it); a failing table is logged
// and the others go on. Errors of the cycle's own central statements (the
// terminal list, the maxima, the export time) end the cycle and reach the
// caller. Nothing in it waits for a person.
void ExecutaExportacao(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                       const AjustesExportacao& ajustes = {});

// One connected terminal: schema gate, versions, the 25 exporters, versions
// saved. False when its schema lacks what the export needs or its versions
// could not be read, and nothing was exported.
bool exportaTerminal(AmbienteExportacao& ambiente, const MaximosCentrais& maximos, const AjustesExportacao& ajustes);

} // namespace qv
