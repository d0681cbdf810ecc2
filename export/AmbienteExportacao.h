#pragma once

#include <QString>
#include <functional>

namespace qv {

namespace db {
class Connection;
} // namespace db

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

    void avisa(const QString& texto) const {
        if (aviso) aviso(texto);
    }
};

} // namespace qv
