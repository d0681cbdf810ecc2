#include "db/Transacao.h"

#include "db/Connection.h"
#include "db/DbError.h"

namespace qv::db {

Transacao::Transacao(Connection& conexao) : conexao_(conexao) {
    conexao_.abreTransacao();
    aberta_ = true;
}

Transacao::~Transacao() {
    if (!aberta_) return;
    try {
        conexao_.desfazTransacao();
    } catch (const DbError&) {
        // The connection is gone; the server has dropped the transaction.
    }
}

void Transacao::confirma() {
    // A failed commit leaves the guard open, so leaving the scope forgets it.
    conexao_.confirmaTransacao();
    aberta_ = false;
}

} // namespace qv::db
