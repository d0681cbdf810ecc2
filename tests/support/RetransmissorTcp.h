#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace qv::test {

// A loopback TCP relay standing between the program and a database server,
// for a peer that stops answering. Until corta() every byte passes both ways.
// After it the relay neither reads nor writes, and a socket filter drops
// every packet the program sends it, so the program's kernel sees what a
// pulled cable gives: no answer, no acknowledgement, no reset. New connects
// get no answer either. Should the program still be waiting `desistencia`
// after the cut, the relay closes its sockets, so a test fails instead of
// hanging.
class RetransmissorTcp {
public:
    // Listens at `porta` on a free address of 127.0.0.0/8 other than the
    // server's, and passes each connection on to destino:portaDestino.
    RetransmissorTcp(int porta, const QString& destino, int portaDestino,
                     std::chrono::seconds desistencia = std::chrono::seconds(60));
    ~RetransmissorTcp();
    RetransmissorTcp(const RetransmissorTcp&) = delete;
    RetransmissorTcp& operator=(const RetransmissorTcp&) = delete;

    // The address it listens on ("127.0.x.y").
    const QString& endereco() const { return endereco_; }
    void corta();
    // Connections accepted so far.
    int conexoes() const { return conexoes_; }

private:
    void executa();

    QString endereco_;
    QString destino_;
    int portaDestino_;
    std::chrono::seconds desistencia_;
    int escuta_ = -1;
    int despertador_[2] = {-1, -1};
    std::atomic<bool> cortado_{false};
    std::atomic<bool> fim_{false};
    std::atomic<int> conexoes_{0};
    std::thread linha_;
};

} // namespace qv::test
