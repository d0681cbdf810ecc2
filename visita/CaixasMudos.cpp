/*
 * Keeps each silent terminal's reason by its code under a mutex, and tells a connect that waited
 * out the time-out from a refused one.
 */
#include "visita/CaixasMudos.h"

#include <QMutexLocker>

#include <algorithm>

namespace qv {

void CaixasMudos::marca(long long codcaixa, const QString& motivo) {
    const QMutexLocker trava(&trava_);
    motivos_[codcaixa] = motivo;
}

std::optional<QString> CaixasMudos::motivo(long long codcaixa) const {
    const QMutexLocker trava(&trava_);
    const auto it = motivos_.find(codcaixa);
    if (it == motivos_.end()) return std::nullopt;
    return it->second;
}

bool esperouTempoLimite(std::chrono::milliseconds decorrido, int tempoLimiteSegundos) {
    // Limit 10 counts as waited from 9 s; a limit of 0 or 1 is raised to 2, so it counts from 1 s.
    const int efetivo = std::max(tempoLimiteSegundos, 2);
    return decorrido >= std::chrono::seconds(efetivo - 1);
}

} // namespace qv
