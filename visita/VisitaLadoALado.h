#pragma once

#include "visita/VisitaCaixas.h"

namespace qv {

// The walk of visitaCaixas with up to `visita.simultaneos` terminals side by
// side. Each worker takes the next terminal of the list (so they start in the
// list's order) and visits it as a walk one by one would, on its own
// terminal, central and stock connections, made like the walk's own
// (`visita.proprio`) and dropped at its end; its held versions, reserved keys
// and reads are those of each pass, as always. Its log entries name the
// terminal (LogArquivo::Origem) and its status lines too
// (InterfaceLadoALado); the walk's own interface gets the calls one at a
// time, and its progress bar counts the terminals done. The list shows the
// rows in progress (TListaCaixa::emCurso) and is touched only by the calling
// thread. A stop request ends every worker at its pass's next safe point,
// and no worker takes another terminal; so does an error of a pass or of
// `concluida`, which reaches the caller once every worker has ended.
void visitaLadoALado(TListaCaixa& lista, const Visita& visita, const PassagemCaixa& passagem);

} // namespace qv
