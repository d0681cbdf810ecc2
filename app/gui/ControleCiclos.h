#pragma once

#include "app/gui/InterfaceTrabalhador.h"
#include "app/gui/StatusAtualizacaoNaJanela.h"
#include "app/gui/TrabalhadorCiclos.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace qv {

class EstadoCaixas;

// The window's side of the cycles' thread: it starts the start-up and the
// cycles there, one at a time, and hears when they end. Everything here runs
// on the window's thread; requests made while the thread is busy are refused.
class ControleCiclos : public QObject {
    Q_OBJECT
public:
    // janela answers the core's questions on this (the window's) thread.
    ControleCiclos(ProgramPaths caminhos, UserInterface& janela, QObject* pai = nullptr);
    // Lets a running step reach its end (a cycle is asked to stop at its next
    // safe point), answering any question it asks with "no", then ends the thread.
    ~ControleCiclos() override;

    bool ocupado() const { return ocupado_; }
    // False, and nothing started, while a step runs.
    bool inicia();
    bool pedeCiclo(TipoCiclo tipo);
    // The running cycle stops at its next safe point.
    void pedeInterrupcao() { interrompe_ = true; }
    // The running step is asked to stop at its next safe point, its questions
    // answered "no", and this waits up to esperaMs for it, the window's own
    // events going on without the person's input. True when nothing runs.
    bool paraEAguarda(int esperaMs);
    // After paraEAguarda: the steps' questions reach the window again.
    void retomaPerguntas() { ui_.retoma(); }

    InterfaceTrabalhador& interfaceTrabalhador() { return ui_; }
    // Safe to read from this thread: the cycles lock it for every call.
    EstadoCaixas& estadoCaixas() { return trabalhador_->aplicacao().estadoCaixas(); }

signals:
    // Also before a cycle that first tried the start-up's missing steps.
    void inicioTerminou(const qv::ResumoInicio& resumo);
    void cicloTerminou(bool completo, const QString& erro);
    // An update package is being installed on the thread (true) or no longer
    // (false); the thread is not ended in between.
    void instalacaoAtualizacao(bool instalando);

private:
    bool pede(const std::function<void()>& passo);

    InterfaceTrabalhador ui_;
    // Outlives the cycles' thread, whose update download reports to it.
    StatusAtualizacaoNaJanela statusAtualizacao_;
    QThread thread_;
    std::unique_ptr<TrabalhadorCiclos> trabalhador_;
    std::atomic<bool> interrompe_{false};
    bool ocupado_ = false;
    bool soInicio_ = false;
};

} // namespace qv
