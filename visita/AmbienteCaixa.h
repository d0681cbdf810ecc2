#pragma once

#include <QString>
#include <atomic>
#include <functional>

namespace qv {

namespace db {
class Connection;
} // namespace db

class EstadoCaixas;
class LogArquivo;
class UserInterface;

// Shows a text to the user without waiting for anyone (the status line, the
// terminal's status in the grid): nothing inside a cycle may wait for a click.
using AvisoSemEspera = std::function<void(const QString& texto)>;

// What one terminal's pass works with, in the export and the import alike:
// both connections, the status and progress operations, the log, the
// terminal being visited, where its failures are recorded and the cycle's
// stop request.
struct AmbienteCaixa {
    db::Connection& central;
    db::Connection& terminal;
    UserInterface& ui;
    LogArquivo& log;
    AvisoSemEspera aviso;
    long long codcaixa = 0;
    QString numerocaixa;
    // The window's record of each terminal's outcome; may be null.
    EstadoCaixas* estadoCaixas = nullptr;
    // Set by another thread to stop at the next safe point; may be null.
    const std::atomic<bool>* interrompe = nullptr;
    // Set by the visit once a statement lost the terminal connection, even
    // when the database layer has connected it again since; null outside a
    // visit.
    const bool* conexaoPerdida = nullptr;

    void avisa(const QString& texto) const {
        if (aviso) aviso(texto);
    }
    bool interrompido() const { return interrompe && interrompe->load(); }
    // The terminal's connection dropped under a step (the step has logged
    // it): every later step would wait out its own time-out on a dead peer,
    // or connect again for one sale and lose it again.
    bool terminalPerdido() const { return (conexaoPerdida && *conexaoPerdida) || !conectado(); }
    // The pass ends at this safe point: a stop request or a lost terminal.
    bool encerrado() const { return interrompido() || terminalPerdido(); }

private:
    bool conectado() const;
};

} // namespace qv
