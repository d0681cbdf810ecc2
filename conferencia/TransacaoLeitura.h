#pragma once

#include "db/Transacao.h"

namespace qv {

namespace db {
class Connection;
}

// A read-only transaction with one snapshot for all its statements; rolled
// back when it goes out of scope, there being nothing to keep.
class TransacaoLeitura {
public:
    explicit TransacaoLeitura(db::Connection& conexao);

private:
    db::Transacao transacao_;
};

} // namespace qv
