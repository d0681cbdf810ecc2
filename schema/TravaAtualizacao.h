#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

namespace qv {

namespace db {
class Connection;
}

// Keeps two schema runs (the window on one machine, the command line on
// another) from running scripts on the same database at once: a
// session-level advisory lock on the run's own connection, released when the
// run ends or its session does.
class TravaAtualizacao {
public:
    // Advisory locks are counted per database, so one key serves them all.
    static constexpr qint64 kChave = 0x5156415455414c5aLL;

    explicit TravaAtualizacao(db::Connection& conexao) : conexao_(conexao) {}
    ~TravaAtualizacao();
    TravaAtualizacao(const TravaAtualizacao&) = delete;
    TravaAtualizacao& operator=(const TravaAtualizacao&) = delete;

    // Tries until the lock is held or `limite` has passed; `aoEsperar` runs
    // between tries (the caller pumps its window there). Raises db::DbError
    // when the server cannot be asked.
    bool adquire(std::chrono::milliseconds limite, const std::function<void()>& aoEsperar);

    // The server process that took the lock: a statement guarded by it runs
    // only while the session that holds the lock is still the one in use.
    qint64 processo() const { return processo_; }

private:
    db::Connection& conexao_;
    qint64 processo_ = -1;
};

} // namespace qv
