#pragma once

#include <optional>

namespace qv {

// What a socket is ready for after a wait.
struct ProntidaoSocket {
    bool leitura = false; // data, or the peer's end of the stream
    bool escrita = false;
    bool erro = false; // an error or an invalid socket
};

// Waits up to tempoMs (-1: without limit; 0: only looks) until the socket,
// as the database client gives it (PQsocket), can be read, or written when
// escrita is asked. All false when the time ran out; nullopt when the wait
// itself failed. poll() where there is one, WSAPoll() on Windows.
std::optional<ProntidaoSocket> esperaSocket(int socket, bool escrita, int tempoMs);

} // namespace qv
