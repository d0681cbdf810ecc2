#include "platform/EsperaSocket.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace qv {

std::optional<ProntidaoSocket> esperaSocket(int socket, bool escrita, int tempoMs) {
    const short pedido = static_cast<short>(POLLIN | (escrita ? POLLOUT : 0));
#ifdef Q_OS_WIN
    // The client hands the SOCKET over as an int.
    WSAPOLLFD alvo{static_cast<SOCKET>(socket), pedido, 0};
    if (WSAPoll(&alvo, 1, tempoMs) < 0) return std::nullopt;
#else
    pollfd alvo{socket, pedido, 0};
    if (::poll(&alvo, 1, tempoMs) < 0) return std::nullopt;
#endif
    ProntidaoSocket r;
    // A hang-up is something to read too: the end of the stream.
    r.leitura = (alvo.revents & (POLLIN | POLLHUP)) != 0;
    r.escrita = (alvo.revents & POLLOUT) != 0;
    r.erro = (alvo.revents & (POLLERR | POLLNVAL)) != 0;
    return r;
}

} // namespace qv
