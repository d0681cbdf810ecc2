/*
 * Opens a listening IPv4 socket on a random free 127.x.y.z address. TerminalSilencioso runs a
 * thread that accepts and holds connections on such a socket until it is destroyed.
 */
#include "support/EscutaLoopback.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace qv::test {

sockaddr_in enderecoIpv4(const QString& ip, int porta) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port is stored in network byte order.
    a.sin_port = htons(quint16(porta));
    if (inet_pton(AF_INET, ip.toLatin1().constData(), &a.sin_addr) != 1)
        throw std::runtime_error("bad IPv4 address");
    return a;
}

EscutaLoopback escutaEmLoopbackLivre(int porta, int fila) {
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        const QString ip = QStringLiteral("127.%1.%2.%3")
                               .arg(QRandomGenerator::global()->bounded(1, 255))
                               .arg(QRandomGenerator::global()->bounded(0, 256))
                               .arg(QRandomGenerator::global()->bounded(1, 255));
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = enderecoIpv4(ip, porta);
        // If bind or listen fails the socket is closed and another address is tried, up to 50
        // times.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(fd, fila) == 0)
            return {fd, ip};
        ::close(fd);
    }
    throw std::runtime_error("no free loopback address");
}

TerminalSilencioso::TerminalSilencioso(int porta)
    : escuta_(escutaEmLoopbackLivre(porta)), aceitador_([this] { aceita(); }) {}

TerminalSilencioso::~TerminalSilencioso() {
    // The accept thread sees the flag within one 50 ms poll timeout, so the join returns shortly
    // after.
    fim_ = true;
    aceitador_.join();
    ::close(escuta_.fd);
}

void TerminalSilencioso::aceita() {
    std::vector<int> abertas;
    while (!fim_) {
        pollfd espera{escuta_.fd, POLLIN, 0};
        // On a timeout or an error the loop goes back and checks fim_ again.
        if (::poll(&espera, 1, 50) <= 0) continue;
        const int conexao = ::accept4(escuta_.fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conexao < 0) continue;
        abertas.push_back(conexao);
        ++aceitas_;
    }
    // Accepted connections are closed only once the loop has ended.
    for (const int conexao : abertas)
        ::close(conexao);
}

} // namespace qv::test
