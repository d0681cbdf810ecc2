/*
 * Sleeps in slices of at most 20 ms, pumping the window's messages before each, until the deadline
 * passes; a zero or negative wait returns at once.
 */
#include "visita/Espera.h"

#include "ui/UserInterface.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace qv {

void espera(UserInterface& ui, int milissegundos) {
    if (milissegundos <= 0) return;
    const QDeadlineTimer prazo(milissegundos);
    while (!prazo.hasExpired()) {
        ui.ProcessaMensagens();
        QThread::msleep(
            static_cast<unsigned long>(std::clamp<qint64>(prazo.remainingTime(), 0, 20)));
    }
}

} // namespace qv
