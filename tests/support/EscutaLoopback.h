#pragma once

#include <QString>

#include <netinet/in.h>

#include <atomic>
#include <thread>

namespace qv::test {

// An IPv4 address and port; raises on an address that is not one.
sockaddr_in enderecoIpv4(const QString& ip, int porta);

// A socket listening at `porta` on a free address of 127.0.0.0/8 other than
// the test server's (127.0.0.1 and 127.0.0.2), so a stand-in peer can sit on
// the port every terminal shares. Raises when none is free.
struct EscutaLoopback {
    int fd = -1;
    QString endereco;
};
EscutaLoopback escutaEmLoopbackLivre(int porta, int fila = 16);

// A terminal that is switched on and hung: it accepts every connection at
// `porta` on a loopback address of its own, counts it and never sends a
// byte. The connections stay open until it is destroyed.
class TerminalSilencioso {
public:
    explicit TerminalSilencioso(int porta);
    ~TerminalSilencioso();
    TerminalSilencioso(const TerminalSilencioso&) = delete;
    TerminalSilencioso& operator=(const TerminalSilencioso&) = delete;

    const QString& ip() const { return escuta_.endereco; }
    int conexoesAceitas() const { return aceitas_.load(); }

private:
    void aceita();

    EscutaLoopback escuta_;
    std::atomic<int> aceitas_{0};
    std::atomic<bool> fim_{false};
    std::thread aceitador_;
};

} // namespace qv::test
