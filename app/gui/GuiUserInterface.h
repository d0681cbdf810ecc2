#pragma once

#include "ui/UserInterface.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QWidget;

namespace qv {

// The user interface of the window: status line, progress bar, alerts and
// screen capture.
class GuiUserInterface : public UserInterface {
public:
    void ligaJanela(QWidget* janela, QLabel* status, QProgressBar* progresso);

    void MostraStatus(const QString& texto) override;
    void IniciaProgresso(int maximo) override;
    void AvancaProgresso() override;
    void ProcessaMensagens() override;
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                      const QString& legendaConfirmar = {}) override;
    bool SolicitaLiberacao(const QString& operacao, const QString& formulario) override;
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString& caminhoArquivo) override;

private:
    QPointer<QWidget> janela_;
    QPointer<QLabel> status_;
    QPointer<QProgressBar> progresso_;
};

} // namespace qv
