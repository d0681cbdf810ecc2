#pragma once

#include <QString>

#include <netinet/in.h>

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

} // namespace qv::test
