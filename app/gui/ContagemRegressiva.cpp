/*
 * Formats the automatic mode's period as HH:MM:SS and advances its countdown by one second per
 * tick.
 */
#include "app/gui/ContagemRegressiva.h"

#include "platform/FormatoSistema.h"

#include <QtGlobal>

namespace qv {

QString ContagemRegressiva::legendaAutomatico(int periodoMs) {
    // For example, 90000 ms gives 90 s, which prints "00:01:30".
    const quint16 segundos = quint16(periodoMs / 1000);
    return QString::asprintf("Envio / Recebimento Automático a cada %.2d:%.2d:%.2d",
                             segundos / 3600, (segundos / 60) % 60, segundos % 60);
}

QString ContagemRegressiva::tique() {
    const QString texto =
        QStringLiteral("Envio / Recebimento Automático ") + FormatoSistema::formataDecimal(tempo_);
    tempo_ -= 1;
    // For example, a value of 2 shows "2" and then drops to 1, which is not above 1, so the
    // countdown restarts.
    if (!(tempo_ > 1)) reinicia();
    return texto;
}

} // namespace qv
