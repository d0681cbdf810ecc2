#pragma once

#include "export/AmbienteExportacao.h"
#include "import/LidosNaPassagem.h"

#include <QString>
#include <atomic>

namespace qv {

namespace db {
class Connection;
} // namespace db

class EstadoCaixas;
class LogArquivo;
class UserInterface;

// What one terminal's import works with: the central connection for the
// copies, the terminal's connection, the second central connection for the
// stock and the removal of payments, the status and progress operations,
// the log, and the terminal being visited.
struct AmbienteImportacao {
    db::Connection& central;
    db::Connection& terminal;
    db::Connection& estoque;
    UserInterface& ui;
    LogArquivo& log;
    AvisoSemEspera aviso;
    long long codcaixa = 0;
    QString numerocaixa;

    // Filled as the pass goes on; a new ambiente starts empty.
    mutable LidosNaPassagem lidos = {};
    // Where the terminal's failures are recorded as they are logged; may be null.
    EstadoCaixas* estado = nullptr;
    // The cycle's stop request, looked at between sales, between sessions
    // and between the two; may be null.
    const std::atomic<bool>* interrompe = nullptr;

    bool interrompido() const { return interrompe && interrompe->load(); }

    void avisa(const QString& texto) const {
        if (aviso) aviso(texto);
    }
    // The store's stock settings, read once per pass.
    const ConfiguracaoEstoque& configuracaoEstoque() const;
};

} // namespace qv
