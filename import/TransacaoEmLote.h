#pragma once

#include "db/Lote.h"

#include <QString>
#include <vector>

namespace qv {

namespace db {
class Connection;
} // namespace db

// One transaction whose statements go to the server in batches: its begin
// travels with the first batch and its commit with the last, so a short
// posting costs one wait for the server. A refused statement undoes the
// whole transaction and is raised; so is a transaction left unconfirmed.
class TransacaoEmLote {
public:
    explicit TransacaoEmLote(db::Connection& conexao);
    ~TransacaoEmLote();
    TransacaoEmLote(const TransacaoEmLote&) = delete;
    TransacaoEmLote& operator=(const TransacaoEmLote&) = delete;

    // Queues a statement; returns its position in the next envia's results.
    int adiciona(const QString& sql, const db::Params& parametros = {});
    // Sends what is queued and keeps the transaction open.
    std::vector<db::Result> envia();
    // Sends what is queued followed by the commit; returns what envia would.
    std::vector<db::Result> confirma();
    // The same in two halves: the commit goes with the rest and the caller
    // works on while the server runs them; until recebeConfirmacao nothing
    // else may use the connection.
    void confirmaSemEsperar();
    std::vector<db::Result> recebeConfirmacao();

private:
    std::vector<db::Result> enviaLote();
    std::vector<db::Result> resultados(std::vector<db::ResultadoLote> respostas, int inicio);

    db::Connection& conexao_;
    db::Lote lote_;
    int inicio_ = 0;   // position of the first caller's statement in the batch
    int aReceber_ = 0; // the same for the batch sent without waiting
    bool aberta_ = false;
};

} // namespace qv
