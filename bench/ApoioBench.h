#pragma once

// What every benchmark needs besides its own data: a user interface that
// shows nothing and the median round trip of "select 1", the baseline the
// figures are measured against.

#include "db/Connection.h"
#include "ui/UserInterface.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace bench {

class InterfaceMuda : public qv::UserInterface {
public:
    void MostraStatus(const QString&) override {}
    void IniciaProgresso(int) override {}
    void AvancaProgresso() override {}
    void ProcessaMensagens() override {}
    bool MostraAlerta(const QString&, qv::TTipoAlerta, const QString&, const QString&) override { return true; }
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

} // namespace bench
