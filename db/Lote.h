#pragma once

#include "db/DbError.h"
#include "db/Params.h"
#include "db/Result.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace qv::db {

class Connection;

// One statement's outcome in a batch: its rows, or the server's refusal.
struct ResultadoLote {
    Result resultado;
    std::optional<SqlError> erro;
    bool ok() const { return !erro.has_value(); }
};

// Independent statements sent together: the connection writes them all
// before it reads the first answer, so a batch costs about one wait for the
// server instead of one per statement. Each statement runs on its own, as it
// would through Connection::executa (outside a transaction each commits
// alone), so one refusal does not stop the others. Statements are prepared
// once per session, like every other statement of the connection; a batch
// holds at most CachePreparadas::kLimite distinct texts.
class Lote {
public:
    explicit Lote(Connection& conexao) : conexao_(conexao) {}

    // A statement written with `:name` placeholders; returns its position.
    int adiciona(const QString& sql, const Params& parametros = {});
    int tamanho() const { return int(comandos_.size()); }

    // Sends the statements and empties the batch. Refusals come back in the
    // results (and reach the connection's error event); a lost connection
    // raises ConnectionError, since then no answer can be trusted.
    std::vector<ResultadoLote> envia();

private:
    Connection& conexao_;
    std::vector<std::pair<QString, Params>> comandos_;
};

} // namespace qv::db
