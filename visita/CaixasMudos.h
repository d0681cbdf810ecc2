#pragma once

#include <QMutex>
#include <QString>

#include <chrono>
#include <map>
#include <optional>

namespace qv {

// The terminals that did not answer during one run (the start-up's schema
// run, the import and the export that follow it): each is waited for once,
// then skipped by the run's later steps. Owned by whoever runs the cycle and
// dropped with the run, so the next run tries them all again. Terminals
// visited side by side mark and read it from several threads.
class CaixasMudos {
public:
    void marca(long long codcaixa, const QString& motivo);
    // Why the terminal was marked; nothing when it was not.
    std::optional<QString> motivo(long long codcaixa) const;

private:
    mutable QMutex trava_;
    std::map<long long, QString> motivos_;
};

// Whether a connect that failed after `decorrido` waited out the time-out
// rather than being refused: libpq waits at least 2 s and counts whole
// seconds, so a time-out can end up to one second early.
bool esperouTempoLimite(std::chrono::milliseconds decorrido, int tempoLimiteSegundos);

} // namespace qv
