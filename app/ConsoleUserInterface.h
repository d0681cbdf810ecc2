#pragma once

#include "app/UserInterface.h"

#include <QString>
#include <cstdio>

namespace qv {

class LogArquivo;

// The user interface of the command-line runs: nothing to show and nobody
// to ask. Messages go to standard error and to the log; questions and
// authorizations are answered "no".
class ConsoleUserInterface : public UserInterface {
public:
    explicit ConsoleUserInterface(QString contextoLog, std::FILE* saida = stderr)
        : contexto_(std::move(contextoLog)), saida_(saida) {}

    // Set once the log exists; until then messages only reach the console.
    void defineLog(LogArquivo* log) { log_ = log; }

    void MostraStatus(const QString& texto) override;
    void IniciaProgresso(int) override {}
    void AvancaProgresso() override {}
    void ProcessaMensagens() override {}
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& = {},
                      const QString& = {}) override;
    bool SolicitaLiberacao(const QString&, const QString&) override { return false; }
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString&) override { return false; }

    int mensagens() const { return mensagens_; }

private:
    void escreve(const QString& texto);
    QString contexto_;
    std::FILE* saida_;
    LogArquivo* log_ = nullptr;
    int mensagens_ = 0;
};

} // namespace qv
