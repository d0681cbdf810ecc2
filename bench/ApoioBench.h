#pragma once

// What every benchmark needs besides its own data: a user interface that
// shows nothing and the median round trip of "select 1", the baseline the
// figures are measured against.

#include "db/Connection.h"
#include "ui/UserInterface.h"

#include "db/Result.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

class InterfaceMuda : public qv::UserInterface {
public:
    void MostraStatus(const QString&) override {}
    void IniciaProgresso(int) override {}
    void AvancaProgresso() override {}
    void ProcessaMensagens() override {}
    bool MostraAlerta(const QString&, qv::TTipoAlerta, const QString&, const QString&) override {
        return true;
    }
    bool SolicitaLiberacao(const QString&, const QString&) override { return true; }
    void MostraErroPadrao(const QString&) override {}
    bool CapturaTela(const QString&) override { return false; }
};

// Median of 500 round trips, after 20 that warm the connection up.
inline double medianaIdaEVolta(qv::db::Connection& c) {
    std::vector<double> ms;
    for (int i = 0; i < 520; ++i) {
        QElapsedTimer t;
        t.start();
        c.executa(QStringLiteral("select 1"));
        if (i >= 20) ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// CPU time of this process, in ms.
inline double cpuClienteMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time of the server process behind a connection, in ms (the server
// runs on this machine); -1 where it cannot be read.
inline double cpuServidorMs(qv::db::Connection& c) {
    const long long pid =
        c.executa(QStringLiteral("select pg_backend_pid()")).valor(0, 0).toLongLong();
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray linha = f.readAll();
    // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13) return -1;
    return double(campos[11].toLongLong() + campos[12].toLongLong()) * 1e3 /
           double(sysconf(_SC_CLK_TCK));
}

// What else the machine was doing, as the kernel reports it: the three load
// averages and the number of cores, or "not known" where /proc is absent.
inline QByteArray cargaDaMaquina() {
    QFile f(QStringLiteral("/proc/loadavg"));
    const unsigned nucleos = std::thread::hardware_concurrency();
    if (!f.open(QIODevice::ReadOnly)) return QByteArrayLiteral("load not known");
    const QList<QByteArray> campos = f.readAll().simplified().split(' ');
    if (campos.size() < 3) return QByteArrayLiteral("load not known");
    return "load average " + campos[0] + " " + campos[1] + " " + campos[2] + " over " +
           QByteArray::number(nucleos) + " cores";
}

} // namespace bench
