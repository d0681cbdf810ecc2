#pragma once

#include "db/DbError.h"
#include "db/Params.h"
#include "db/Result.h"

#include <QString>
#include <memory>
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
    // How the batch is cut into the server's units of work.
    enum class Sincronia {
        // Each statement on its own. Costs one write to the socket per
        // statement (this client library flushes at every sync point).
        PorComando,
        // The whole batch in one write and one unit: outside a transaction
        // it runs as one implicit transaction. Should a statement be refused
        // there, the server undoes the unit and the batch is sent again
        // statement by statement, so the outcome is that of PorComando with
        // only that second sending reported. Inside a transaction (or one the
        // batch opens with "begin") a refusal ends the work as it would
        // anyway: the statements after it come back refused with 25P02,
        // reported to the error event only for the first.
        Unica,
    };

    explicit Lote(Connection& conexao, Sincronia sincronia = Sincronia::PorComando);
    // A batch still unread is read out (and dropped) first.
    ~Lote();
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

    // A statement written with `:name` placeholders; returns its position.
    int adiciona(const QString& sql, const Params& parametros = {});
    int tamanho() const { return int(comandos_.size()); }

    // Sends the statements and empties the batch. Refusals come back in the
    // results (and reach the connection's error event); a lost connection
    // raises ConnectionError, since then no answer can be trusted.
    std::vector<ResultadoLote> envia();

    // The same in two halves, so the client can go on with other work while
    // the server runs the batch: enviaSemEsperar writes it, recebe reads the
    // answers and returns what envia would. In between nothing else may use
    // the connection; the owner says so through its antesDoUso hook. Should
    // the connection be closed or opened again first, recebe raises
    // ConnectionError.
    void enviaSemEsperar();
    std::vector<ResultadoLote> recebe();
    bool pendente() const { return bool(pendente_); }

private:
    struct Pendente;
    using Comandos = std::vector<std::pair<QString, Params>>;
    std::unique_ptr<Pendente> escreve(Comandos comandos, Sincronia sincronia);
    std::vector<ResultadoLote> le(Pendente& pendente, bool avisa);
    std::vector<ResultadoLote> enviaComo(Comandos comandos, Sincronia sincronia, bool avisa);
    bool sessaoViva(const Pendente& pendente);

    Connection& conexao_;
    Sincronia sincronia_;
    Comandos comandos_;
    std::unique_ptr<Pendente> pendente_;
};

} // namespace qv::db
