#pragma once

#include <QString>
#include <functional>

namespace qv::db {

class Connection;
class DbError;

// Runs a script of several statements, each on its own in autocommit mode.
// A per-statement error handler decides whether the rest still runs.
class ScriptRunner {
public:
    enum class Acao { Continuar, Parar };
    using TratadorErro = std::function<Acao(const DbError& erro, const QString& comando)>;

    explicit ScriptRunner(Connection& conexao) : conexao_(conexao) {}

    void defineTratadorErro(TratadorErro tratador) { tratador_ = std::move(tratador); }

    // Returns how many statements failed. Without a handler, or when it says
    // Parar, the error is raised.
    int executa(const QString& script);

private:
    Connection& conexao_;
    TratadorErro tratador_;
};

} // namespace qv::db
