/*
 * Gives the current local date and time from the system clock.
 */
#include "platform/Clock.h"

namespace qv {

QDateTime RelogioSistema::agora() const {
    return QDateTime::currentDateTime();
}

} // namespace qv
