#pragma once

#include "db/Lote.h"

#include <memory>
#include <vector>

namespace qv::db {

class Connection;

// A batch of reads sent ahead, so the client can wait on another server
// while this one answers. The answers are read when asked for, or before
// the connection's next use at the latest, and kept until then. Made
// through cria, since the connection holds it only weakly.
class LoteAdiantado : public std::enable_shared_from_this<LoteAdiantado> {
public:
    static std::shared_ptr<LoteAdiantado> cria(Connection& conexao);
    Lote& lote() { return lote_; }
    // Sends what was added; a batch with nothing in it leaves nothing owed.
    void envia();
    // The answers, in the order added, handed over once; a failure to read
    // them raises, and from then on the answers are none.
    std::vector<ResultadoLote> respostas();

private:
    explicit LoteAdiantado(Connection& conexao);
    void le();

    Connection& conexao_;
    Lote lote_;
    std::vector<ResultadoLote> respostas_;
};

} // namespace qv::db
