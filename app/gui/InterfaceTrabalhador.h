#pragma once

#include "app/gui/ListaCaixasTela.h"
#include "ui/UserInterface.h"

#include <QObject>

#include <atomic>
#include <functional>

namespace qv {

// The user interface the core sees on the cycles' thread. Status, progress
// and the terminal list go to the window as queued signals and never wait.
// Alerts, authorizations, error boxes and screen captures are handed to the
// window's own interface on the window's thread, and the caller waits for
// the answer there, never the window.
class InterfaceTrabalhador : public QObject, public UserInterface {
    Q_OBJECT
public:
    // janela answers on the thread of `contexto`.
    InterfaceTrabalhador(QObject& contexto, UserInterface& janela);

    void MostraStatus(const QString& texto) override { emit status(texto); }
    void IniciaProgresso(int maximo) override { emit progressoIniciado(maximo); }
    void AvancaProgresso() override { emit progressoAvancou(); }
    // The window pumps its own queue on its own thread.
    void ProcessaMensagens() override {}
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                      const QString& legendaConfirmar = {}) override;
    bool SolicitaLiberacao(const QString& operacao, const QString& formulario) override;
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString& caminhoArquivo) override;

    // The window is going away: later questions are answered "no" without
    // being shown, so a waiting caller is let go.
    void abandona() { abandonada_ = true; }
    // It stays after all: questions reach it again.
    void retoma() { abandonada_ = false; }

signals:
    void status(const QString& texto);
    void progressoIniciado(int maximo);
    void progressoAvancou();
    void listaCaixas(const qv::ListaCaixasTela& lista);

private:
    bool pergunta(const std::function<bool(UserInterface&)>& acao);

    QObject& contexto_;
    UserInterface& janela_;
    std::atomic<bool> abandonada_{false};
};

} // namespace qv
