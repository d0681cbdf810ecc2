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

// What one terminal's export works with: both connections, the status and
// progress operations, the log, and the terminal being exported.
struct AmbienteExportacao {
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

    void avisa(const QString& texto) const {
        if (aviso) aviso(texto);
    }
    bool interrompido() const { return interrompe && interrompe->load(); }
    // A failure of this terminal, for the window: the table (or the step)
    // and the message the log got.
    void registraErro(const QString& tabela, const QString& mensagem) const;
    // One change-log entry of a table that failed, kept until it goes through.
    void registraFalhaEntrada(const QString& tabela, long long codigo,
                              const QString& mensagem) const;
    // Change-log entries of a table this export left for the next cycle.
    void registraPendentes(const QString& tabela, long long quantidade) const;
};

} // namespace qv
