/*
 * Runs a TCP relay on its own thread. The constructor opens a loopback listener and a wake-up
 * pipe. The thread polls the pipe, the listener, and each accepted program socket together with
 * its server socket, copying bytes in both directions. corta() and the destructor set an atomic
 * flag and write one byte to the pipe, so a thread blocked in poll wakes at once. After the cut,
 * the thread attaches a drop-all filter and polls only the pipe. Once `desistencia_` has passed it
 * leaves the loop and resets the remaining connections.
 */
#include "support/RetransmissorTcp.h"

#include "support/EscutaLoopback.h"

#include <arpa/inet.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace qv::test {

namespace {

// Every incoming packet of the socket is dropped before TCP sees it.
void surdo(int fd) {
    // A one-instruction classic BPF program that returns 0, meaning keep zero bytes of the packet,
    // so every packet is dropped.
    sock_filter nada{BPF_RET | BPF_K, 0, 0, 0};
    sock_fprog programa{1, &nada};
    if (setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &programa, sizeof programa) != 0)
        throw std::runtime_error("relay: socket filter refused");
}

// Copies one read's worth of data, at most 16384 bytes, looping on partial writes. It returns
// false on end of stream, on a read error or on a failed write, and the caller then closes both
// sockets of the pair.
bool repassa(int de, int para) {
    char buffer[16384];
    const ssize_t lidos = ::read(de, buffer, sizeof buffer);
    if (lidos <= 0) return false;
    for (ssize_t feito = 0; feito < lidos;) {
        const ssize_t n = ::write(para, buffer + feito, size_t(lidos - feito));
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

} // namespace

RetransmissorTcp::RetransmissorTcp(int porta, const QString& destino, int portaDestino,
                                   std::chrono::seconds desistencia)
    : destino_(destino), portaDestino_(portaDestino), desistencia_(desistencia) {
    const EscutaLoopback escuta = escutaEmLoopbackLivre(porta);
    escuta_ = escuta.fd;
    endereco_ = escuta.endereco;
    // The read end of this pipe is polled alongside the sockets, so other threads can interrupt a
    // blocked poll.
    if (::pipe2(despertador_, O_CLOEXEC) != 0) throw std::runtime_error("relay: pipe");
    // The thread is started last, once every field it reads has been set.
    linha_ = std::thread([this] { executa(); });
}

RetransmissorTcp::~RetransmissorTcp() {
    // The flag is set before the wake-up byte is written, so the loop sees it as soon as poll
    // returns.
    fim_ = true;
    const char c = 'f';
    (void)!::write(despertador_[1], &c, 1);
    // The thread is joined before the descriptors are closed, so it never uses a closed
    // descriptor.
    linha_.join();
    ::close(escuta_);
    ::close(despertador_[0]);
    ::close(despertador_[1]);
}

void RetransmissorTcp::corta() {
    cortado_ = true;
    const char c = 'c';
    (void)!::write(despertador_[1], &c, 1);
}

void RetransmissorTcp::executa() {
    struct Par {
        int programa;
        int servidor;
    };
    std::vector<Par> pares;
    std::chrono::steady_clock::time_point corte;
    bool surdos = false;
    while (!fim_) {
        // The cut is applied once. `surdos` keeps the filters and the timer from being set again
        // on later passes.
        if (cortado_ && !surdos) {
            surdos = true;
            corte = std::chrono::steady_clock::now();
            surdo(escuta_);
            for (const Par& p : pares)
                surdo(p.programa);
        }
        // The loop ends `desistencia_` after the cut. The 200 ms poll timeout lets this check run
        // even when there is no traffic.
        if (surdos && std::chrono::steady_clock::now() - corte > desistencia_) break;
        std::vector<pollfd> fds{{despertador_[0], POLLIN, 0}};
        // After the cut only the pipe is polled, so nothing is read or accepted and the peers'
        // data just waits in kernel buffers.
        if (!surdos) {
            fds.push_back({escuta_, POLLIN, 0});
            for (const Par& p : pares) {
                fds.push_back({p.programa, POLLIN, 0});
                fds.push_back({p.servidor, POLLIN, 0});
            }
        }
        // Timeouts and poll errors just start the next pass, where the flags are checked again.
        if (::poll(fds.data(), fds.size(), 200) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            char c[16];
            (void)!::read(despertador_[0], c, sizeof c);
            // A wake-up restarts the pass without touching any socket, so the flags are read
            // before more traffic moves.
            continue;
        }
        if (surdos) continue;
        // Only pairs that existed before this poll have entries in fds: fds[1] is the listener,
        // and pair i sits at 2+2i and 3+2i. A pair accepted below is first polled on the next
        // pass.
        const size_t emEspera = pares.size();
        if (fds[1].revents & POLLIN) {
            const int programa = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            if (programa >= 0) {
                const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in a = enderecoIpv4(destino_, portaDestino_);
                // If the connection to the server fails, both sockets are closed and the program
                // sees its connection end.
                if (::connect(servidor, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
                    pares.push_back({programa, servidor});
                    ++conexoes_;
                } else {
                    ::close(programa);
                    ::close(servidor);
                }
            }
        }
        for (size_t i = 0; i < emEspera; ++i) {
            const pollfd& doPrograma = fds[2 + 2 * i];
            const pollfd& doServidor = fds[3 + 2 * i];
            bool aberto = true;
            // POLLHUP and POLLERR also call repassa. Its read then returns 0 or an error, and the
            // pair is closed.
            if (doPrograma.revents & (POLLIN | POLLHUP | POLLERR))
                aberto = repassa(pares[i].programa, pares[i].servidor);
            if (aberto && (doServidor.revents & (POLLIN | POLLHUP | POLLERR)))
                aberto = repassa(pares[i].servidor, pares[i].programa);
            if (!aberto) {
                ::close(pares[i].programa);
                ::close(pares[i].servidor);
                // The pair is marked rather than erased, so the indices into fds stay aligned
                // until this loop is done.
                pares[i] = {-1, -1};
            }
        }
        std::erase_if(pares, [](const Par& p) { return p.programa < 0; });
    }
    // A reset, so that a program still waiting fails at once.
    for (const Par& p : pares) {
        // Linger enabled with a zero timeout makes close() send a reset instead of an orderly
        // shutdown.
        const linger agora{1, 0};
        setsockopt(p.programa, SOL_SOCKET, SO_LINGER, &agora, sizeof agora);
        ::close(p.programa);
        ::close(p.servidor);
    }
}

} // namespace qv::test
