#pragma once

#include "ui/UserInterface.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace qv {

// The small modal alert of every message and question: frameless, a blue
// frame around a white panel, sized to its text, centred on the screen. The
// kind decides the buttons. It sees key presses before its controls.
class TFAlerta : public QDialog {
    Q_OBJECT
public:
    explicit TFAlerta(QWidget* pai = nullptr);

    // Sizes and places the window for the text and sets up the kind; call
    // before showing it.
    void prepara(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                 const QString& legendaConfirmar = {});

    bool Resposta = false;
    TTipoAlerta TipoAlerta = TTipoAlerta::TAPressioneESC;

    QFrame* painel;
    QLabel* texto;
    QWidget* GridPanel1;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    QLabel* Label2;

    // The message font as asked for; the machine may fall back on another.
    static QFont fonteMensagem();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // True when the key was dealt with here and goes no further.
    bool trataTecla(QKeyEvent* evento);
    void fecha(bool resposta);
    void posicionaControles();

    bool fechando_ = false;
};

// Shows the alert and waits for it to close; true when the confirm button
// was pressed. The captions matter only for TAPersonalizado.
bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                  const QString& legendaConfirmar = {}, QWidget* pai = nullptr);

} // namespace qv
