#pragma once

#include "db/Lote.h"
#include "db/LoteAdiantado.h"

#include <memory>
#include <vector>

namespace qv {

namespace db {
class Connection;
} // namespace db

// The rows of one terminal statement read in a batch, or its refusal.
// `linhas` raises the refusal, so it fails the step that reads them.
struct LidoNoTerminal {
    db::ResultadoLote lido;
    const db::Result& linhas() const;
};

// What the terminal holds of one sale, read in one batch before the sale is
// written: its fiscal receipt (by key, so every run takes the same one), XML
// documents, payments, items (in ascending sequencia) and request log.
struct LeituraVenda {
    LidoNoTerminal nfce, xmls, pgtos, itens, logst;

    static LeituraVenda le(db::Connection& terminal, long long codvenda);
};

// LeituraVenda::le sent ahead, while the previous sale is still being
// written: the statements go out at envia, recebe reads the answers (read
// before the terminal's next use at the latest and kept). Should reading
// them have failed, recebe reads the sale again, so a failure reaches the
// sale it belongs to.
class LeituraVendaPendente {
public:
    static std::shared_ptr<LeituraVendaPendente> envia(db::Connection& terminal,
                                                       long long codvenda);
    long long codvenda() const { return codvenda_; }
    LeituraVenda recebe();

private:
    LeituraVendaPendente(db::Connection& terminal, long long codvenda);

    db::Connection& terminal_;
    long long codvenda_;
    std::shared_ptr<db::LoteAdiantado> lote_;
};

// The receivables, cheques and cash-book entries of one payment.
struct LeituraPagamento {
    LidoNoTerminal contas, cheques, livros;

    // Those of every payment of `pgtos`, in its order, in one batch.
    static std::vector<LeituraPagamento> le(db::Connection& terminal, const db::Result& pgtos);
};

} // namespace qv
