#pragma once

#include "connections/EstadoCaixas.h"
#include "connections/TListaCaixa.h"
#include "visita/AmbienteCaixa.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace qv {

struct Configuracoes;
class CaixasMudos;
class TDM1;

// Points `terminal` at one terminal's database as every visit reaches it
// (the [pdv] credentials, the time-out, the keepalives, the sync's session
// mark). Nothing when connected; otherwise the failure's message, also
// written to `log` when given.
std::optional<QString> ConectaBancoPDV(db::Connection& terminal, const Configuracoes& configuracoes,
                                       const TRegistroCaixa& caixa, LogArquivo* log);

// What one visitor works with: the walk's own connections and user
// interface, or a worker's own when terminals are visited side by side.
struct Visitante {
    // Pointed at each terminal in turn.
    db::Connection& terminal;
    // The central connection of the pass, of Visita::concluida and of the
    // situation's writer at each terminal's end, and the import's stock
    // connection; null when the pass brings its own.
    db::Connection* central = nullptr;
    db::Connection* estoque = nullptr;
    // Shows the status and is the pass's interface; may be null.
    UserInterface* ui = nullptr;
    AvisoSemEspera aviso = {};
};

// A terminal as a visit hands it to its pass.
struct CaixaVisitado {
    const TRegistroCaixa& registro;
    // For AmbienteCaixa::conexaoPerdida.
    const bool* conexaoPerdida = nullptr;
    const Visitante& visitante;
};

// What a walk over the terminals asks of each visit. The export, the import,
// the start-up's schema run and the checks differ only in these.
struct Visita {
    const Configuracoes& configuracoes;
    // The walk's own connections and interface (each worker of a walk side
    // by side makes its own connections alike: same parameters, same error
    // event).
    Visitante proprio;
    // Gets one line for a terminal that cannot be reached; null: none.
    LogArquivo* log = nullptr;
    QString status = {};
    // Not empty: a terminal whose schema lacks what the cycles use is
    // skipped, logged under this text followed by its number and recorded
    // under `tabelaEsquema` (empty: the same text).
    QString contextoEsquema = {};
    QString tabelaEsquema = {};
    // Where each terminal's outcome is recorded, and which of its records;
    // may be null.
    EstadoCaixas* estadoCaixas = nullptr;
    LadoCiclo lado = LadoCiclo::Exportacao;
    // Looked at between two terminals; may be null.
    const std::atomic<bool>* interrompe = nullptr;
    // The run's terminals that did not answer: one marked by an earlier step
    // is skipped without a connect, and one whose connect waits out the
    // time-out here is marked. Null: each terminal is tried.
    CaixasMudos* mudos = nullptr;
    // Terminals visited side by side, at most; 1: one after the other.
    int simultaneos = 1;
    // Told of a terminal that could not be reached, with the reason.
    std::function<void(const TRegistroCaixa&, const QString&)> inacessivel = {};
    // Run for a terminal whose pass reached its end with its connection
    // still up (the cycles' time stamp), on the visitor's central
    // connection; its error ends the walk.
    std::function<void(const TRegistroCaixa&, db::Connection* central)> concluida = {};
};

// A cycle's walk over the data module's terminal list on its terminal
// connection: failed connects logged, each terminal's outcome recorded on
// `lado`, and the terminal's central time stamp of that side written for a
// pass that reached its end.
// Its connections are the data module's; terminals side by side as the
// settings say.
Visita visitaDoCiclo(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                     LadoCiclo lado, EstadoCaixas* estadoCaixas,
                     const std::atomic<bool>* interrompe);

// Every terminal of the list from its first row, in list order (with
// `visita.simultaneos` above 1, up to that many side by side, each worker
// taking the next terminal of the list; see visita/VisitaLadoALado.h):
// connected,
// its schema checked when asked, then handed to `passagem`, which answers
// whether its pass reached its end (its own failures logged by its steps).
// A terminal that cannot be reached or whose schema is incomplete is
// skipped; so is one that `visita.mudos` holds, recorded with its reason and
// not logged again. The first statement that loses the terminal connection ends the
// terminal's pass at its next safe point (the pass looks at
// AmbienteCaixa::encerrado between its steps), and the pass counts as not
// reaching its end: no time stamp; the walk goes on with the next terminal. A stop
// request ends the walk between two terminals. An error raised by `passagem`
// or `concluida` (the cycle's own central statements) ends the walk and
// reaches the caller.
using PassagemCaixa = std::function<bool(const CaixaVisitado&)>;
void visitaCaixas(TListaCaixa& lista, const Visita& visita, const PassagemCaixa& passagem);

// One terminal of that walk, by `visitante`, its start and end recorded;
// true when its pass reached its end.
bool visitaCaixa(const Visita& visita, const Visitante& visitante, const TRegistroCaixa& caixa,
                 const PassagemCaixa& passagem);

} // namespace qv
