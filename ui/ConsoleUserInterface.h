#pragma once

#include "ui/UserInterface.h"

#include <QString>
#include <cstdio>
#include <functional>

namespace qv {

// The user interface of the command-line runs: nothing to show and nobody
// to ask. Messages go to standard error and to the log; questions and
// authorizations are answered "no".
class ConsoleUserInterface : public UserInterface {
public:
    explicit ConsoleUserInterface(QString contextoLog, std::FILE* saida = stderr)
        : contexto_(std::move(contextoLog)), saida_(saida) {}

    // Writes one message with its context to the log.
    using Registro = std::function<void(const QString& contexto, const QString& texto)>;

    // Set once the log exists; until then messages only reach the console.
    void defineRegistro(Registro registro) { registro_ = std::move(registro); }

    void MostraStatus(const QString& texto) override;
    void IniciaProgresso(int) override {}
    void AvancaProgresso() override {}
    void ProcessaMensagens() override {}
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& = {},
                      const QString& = {}) override;
    bool SolicitaLiberacao(const QString&, const QString&) override { return false; }
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString&) override { return false; }

private:
    void escreve(const QString& texto);
    QString contexto_;
    std::FILE* saida_;
    Registro registro_;
};

} // namespace qv
