#include "schema/TravaAtualizacao.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace qv {

namespace {
constexpr std::chrono::milliseconds kIntervalo{200};
}

bool TravaAtualizacao::adquire(std::chrono::milliseconds limite,
                               const std::function<void()>& aoEsperar) {
    const QDeadlineTimer prazo(limite);
    for (;;) {
        // Try, never block: the window keeps repainting while it waits.
        const db::Result r =
            conexao_.executa(QStringLiteral("select pg_try_advisory_lock(:k), pg_backend_pid()"),
                             {{QStringLiteral("k"), kChave}});
        if (r.valor(0, 0).toBool()) {
            processo_ = r.valor(0, 1).toLongLong();
            return true;
        }
        if (prazo.hasExpired()) return false;
        if (aoEsperar) aoEsperar();
        QThread::msleep(
            std::min<qint64>(kIntervalo.count(), std::max<qint64>(prazo.remainingTime(), 0)));
    }
}

TravaAtualizacao::~TravaAtualizacao() {
    if (processo_ < 0 || !conexao_.conectado()) return;
    try {
        // Only on the session that took it: on a new session it is gone anyway.
        conexao_.executa(
            QStringLiteral("select pg_advisory_unlock(:k) where pg_backend_pid() = :p"),
            {{QStringLiteral("k"), kChave}, {QStringLiteral("p"), processo_}});
    } catch (const db::DbError&) {
        // The session is gone, and the lock with it.
    }
}

} // namespace qv
