#pragma once

#include "db/Connection.h"
#include "visita/AmbienteCaixa.h"

namespace qv {

class LogArquivo;

// While a cycle runs, a failed statement on the stock connection is written
// to the error log with a screenshot and shown without waiting, instead of
// in a window that waits for a click. When the guard ends, the connection's
// event from before the cycle is back in place, or `foraDoCiclo` when given.
class EventoEstoqueNoCiclo {
public:
    EventoEstoqueNoCiclo(db::Connection& estoque, LogArquivo& log, AvisoSemEspera aviso,
                         db::Connection::TratadorErro foraDoCiclo = {});
    ~EventoEstoqueNoCiclo();
    EventoEstoqueNoCiclo(const EventoEstoqueNoCiclo&) = delete;
    EventoEstoqueNoCiclo& operator=(const EventoEstoqueNoCiclo&) = delete;

private:
    db::Connection& estoque_;
    db::Connection::TratadorErro foraDoCiclo_;
};

} // namespace qv
