#pragma once

#include "ui/UserInterface.h"

#include <QRecursiveMutex>
#include <QString>

namespace qv {

// The user interface one worker sees while terminals are visited side by
// side. Every call reaches the walk's own interface under a lock the workers
// share, so that interface still gets one call at a time. A status line
// names the worker's terminal and an empty one is dropped (another worker's
// line stays); the progress bar belongs to the walk, which counts terminals,
// so a worker's progress calls and message pumping are dropped.
class InterfaceLadoALado : public UserInterface {
public:
    InterfaceLadoALado(UserInterface& ui, QRecursiveMutex& trava) : ui_(ui), trava_(trava) {}

    void defineCaixa(const QString& numerocaixa) { numerocaixa_ = numerocaixa; }

    void MostraStatus(const QString& texto) override;
    void IniciaProgresso(int) override {}
    void AvancaProgresso() override {}
    void ProcessaMensagens() override {}
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                      const QString& legendaConfirmar = {}) override;
    bool SolicitaLiberacao(const QString& operacao, const QString& formulario) override;
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString& caminhoArquivo) override;

private:
    UserInterface& ui_;
    QRecursiveMutex& trava_;
    QString numerocaixa_;
};

} // namespace qv
