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
// caller. Nothing in it waits for a person. Each terminal's outcome goes to
// ajustes.estado when set; ajustes.interrompe stops the cycle at the next
// safe point (between entries, tables and terminals), leaving no version of
// an unfinished table advanced.
void ExecutaExportacao(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                       const AjustesExportacao& ajustes = {});

enum class FimTerminal {
    Exportado,    // every step ran (some tables may have failed)
    Ignorado,     // versions not readable: nothing exported
    Interrompido, // a stop request, between two tables or two entries
    Perdido,      // the terminal stopped answering: its remaining steps skipped
};

// One connected terminal whose schema the visit checked: versions, the 25
// exporters, versions saved. A stop request ends it at the next safe point: the tables already
// done keep their new versions, the one under way keeps its old one. A
// terminal connection lost under a table (logged as that table's failure)
// ends it at once, versions not saved.
FimTerminal exportaTerminal(AmbienteExportacao& ambiente, const MaximosCentrais& maximos,
                            const AjustesExportacao& ajustes);

} // namespace qv
