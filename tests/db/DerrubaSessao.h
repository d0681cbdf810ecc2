#pragma once

#include "db/Connection.h"
#include "db/Result.h"

#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <signal.h>

namespace qv::test {

inline long long pidDaSessao(db::Connection& conexao) {
    return conexao.executa(QStringLiteral("select pg_backend_pid()")).valor(0, 0).toLongLong();
}

// Ends a server session from a second connection, as an administrator would,
// and waits until the server has closed it, so the connection's next
// statement meets a dropped session.
inline void derrubaSessao(const db::ConnectionParams& parametros, long long pid) {
    db::Connection admin(QStringLiteral("derruba"));
    admin.defineParametros(parametros);
    ASSERT_TRUE(admin
                    .executa(QStringLiteral("select pg_terminate_backend(:pid)"),
                             {{QStringLiteral("pid"), pid}})
                    .valor(0, 0)
                    .toBool());
    // The server lists the session as gone a moment before the process
    // exits and its socket closes; the throw-away server runs on this machine,
    // so wait for the process itself.
    for (int i = 0; i < 500; ++i) {
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return;
        QThread::msleep(10);
    }
    FAIL() << "the server did not end session " << pid;
}

inline void derrubaSessao(db::Connection& vitima) {
    derrubaSessao(vitima.parametros(), pidDaSessao(vitima));
}

} // namespace qv::test
