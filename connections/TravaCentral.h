#pragma once

#include "db/Connection.h"
#include "db/ConnectionParams.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

namespace qv {

// Keeps two copies of the program (the window on one PC, a scheduled run
// under another account or on another PC) from doing the same work on one
// central database at once. It is a session-level advisory lock with the
// two-int key (kClasse, recurso) on a connection of its own, so it lasts
// exactly as long as that session: released when the object goes, and by
// the server when the process crashes or is killed.
class TravaCentral {
public:
    // First half of every key this program locks with, so that its locks do
    // not meet another tool's: "QVRC" in ASCII.
    static constexpr int kClasse = 0x51565243;

    // Second half: what is locked. Work that must never run beside a
    // cycle takes Ciclos as well.
    enum class Recurso : int {
        Ciclos = 1, // the export and import cycles
    };

    enum class Resultado {
        Obtida,      // held until the object goes
        Ocupada,     // another session kept it for the whole wait
        Interrompida // a stop was asked for while waiting
    };

    TravaCentral(const db::ConnectionParams& central, Recurso recurso);
    // Closes the session, which frees the lock.
    ~TravaCentral();
    TravaCentral(const TravaCentral&) = delete;
    TravaCentral& operator=(const TravaCentral&) = delete;

    struct Espera {
        std::chrono::milliseconds limite{0};
        // Set by another thread to give up the wait.
        const std::atomic<bool>* interrompe = nullptr;
        // Runs once, when the first try finds the lock taken.
        std::function<void(const QString& detentor)> aoEsperar;
    };
    // Tries at once, then again every few hundred milliseconds until the
    // lock is held, `limite` has passed or a stop is asked for. Raises
    // db::DbError when the central database cannot be asked.
    Resultado adquire(const Espera& espera);
    bool obtida() const { return obtida_; }

    // Who holds the lock, as far as the server tells this user (program and
    // machine, since when); empty when it cannot say.
    const QString& detentor() const { return detentor_; }

    // The application name the lock's session shows in pg_stat_activity:
    // the program and this machine, so a store knows which copy holds it.
    static QString nomeSessao();

private:
    bool tenta();
    QString leDetentor();

    db::Connection conexao_;
    Recurso recurso_;
    bool obtida_ = false;
    QString detentor_;
};

} // namespace qv
