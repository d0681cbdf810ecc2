#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace qv {

class Aplicacao;
class GuiUserInterface;
class PainelCaixas;

// The main window: terminal grid, status line and progress bar; its first
// show runs the start-up sequence.
class TFPrincipal : public QWidget {
public:
    static QString legendaProjeto() { return QStringLiteral("Quorvante Importador / Exportador PDV Offline V.62"); }

    TFPrincipal(Aplicacao& aplicacao, GuiUserInterface& ui, bool encerra);

    // Start-up sequence; returns false when it stopped early.
    bool Inicia();
    PainelCaixas* painel() const { return painel_; }
    QLabel* lbStatus() const { return lbStatus_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Aplicacao& aplicacao_;
    GuiUserInterface& ui_;
    bool Encerra;
    bool iniciada_ = false;
    PainelCaixas* painel_;
    QLabel* lbStatus_;
    QProgressBar* pbPrincipal_;
};

} // namespace qv
