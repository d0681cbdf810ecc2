/*
 * A frameless, application-modal alert that sizes itself to its message and answers true or false.
 * prepara measures the wrapped text, fixes and centres the window, sets the captions for the alert
 * type and lays out the controls. showEvent resets the answer and focuses a button, and fecha
 * records the answer and ends the dialog. Keys and clicks from every child pass through one event
 * filter, and closeEvent refuses any close that is not an answer. MostraAlerta runs these steps
 * for a single call.
 */
#include "dialogs/TFAlerta.h"

#include "platform/Aparado.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

constexpr int kLarguraMinima = 406;
constexpr int kAlturaMinima = 136;
// The same margins are added to the measured text in prepara and taken off the label in
// posicionaControles, so the label gets exactly the measured size.
constexpr int kFolgaLargura = 16;
constexpr int kFolgaAltura = 75;
constexpr int kMoldura = 3;
constexpr int kLarguraBotao = 75;
constexpr int kAlturaBotao = 28;

QRect areaDaTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed.
    return tela ? tela->geometry() : QRect(0, 0, 1024, 768);
}

void pinta(QWidget* w, const QColor& cor) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

} // namespace

TFAlerta::TFAlerta(QWidget* pai) : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowModality(Qt::ApplicationModal);
    pinta(this, QColor(102, 151, 216));

    painel = new QFrame(this);
    pinta(painel, Qt::white);

    texto = new QLabel(painel);
    texto->setFont(fonteMensagem());
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);

    GridPanel1 = new QWidget(painel);
    BtnConfirmar = new QPushButton(GridPanel1);
    BtnCancelar = new QPushButton(GridPanel1);
    for (QPushButton* b : {BtnConfirmar, BtnCancelar}) {
        b->setFixedSize(kLarguraBotao, kAlturaBotao);
        b->setAutoDefault(false);
    }
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { fecha(true); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { fecha(false); });

    Label2 = new QLabel(painel);
    Label2->setAlignment(Qt::AlignCenter);

    // Every child reports its key presses and mouse releases here, so Esc or a click works
    // wherever the focus or the pointer is.
    for (QWidget* w : {static_cast<QWidget*>(painel), static_cast<QWidget*>(texto), GridPanel1,
                       static_cast<QWidget*>(BtnConfirmar), static_cast<QWidget*>(BtnCancelar),
                       static_cast<QWidget*>(Label2)})
        w->installEventFilter(this);

    // A placeholder size; prepara sets the real one.
    setFixedSize(kLarguraMinima, kAlturaMinima);
}

QFont TFAlerta::fonteMensagem() {
    QFont fonte(QStringLiteral("MS Reference Sans Serif"));
    fonte.setPixelSize(16);
    fonte.setBold(true);
    return fonte;
}

void TFAlerta::prepara(const QString& mensagem, TTipoAlerta tipo, const QString& legendaCancelar,
                       const QString& legendaConfirmar) {
    // Measured in the font the label really draws with, which is what wraps.
    const QRect tela = areaDaTela();
    const QFontMetrics medida(texto->font());
    const QRect medido =
        medida.boundingRect(QRect(0, 0, tela.width() / 2, 1 << 20),
                            Qt::TextWordWrap | Qt::TextExpandTabs, aparado(mensagem));
    const int largura = std::max(medido.width() + kFolgaLargura, kLarguraMinima);
    const int altura = std::max(medido.height() + kFolgaAltura, kAlturaMinima);
    setFixedSize(largura, altura);
    move(tela.x() + (tela.width() - largura) / 2, tela.y() + (tela.height() - altura) / 2);

    GridPanel1->hide();
    switch (tipo) {
    case TTipoAlerta::TAConfirmaCancela:
        BtnConfirmar->setText(QStringLiteral("Confirmar"));
        BtnCancelar->setText(QStringLiteral("Cancelar"));
        break;
    // TANaoSim gets the same captions as TASimNao; only the focused button differs, in showEvent.
    case TTipoAlerta::TASimNao:
    case TTipoAlerta::TANaoSim:
        BtnConfirmar->setText(QStringLiteral("Sim"));
        BtnCancelar->setText(QStringLiteral("Não"));
        break;
    case TTipoAlerta::TAPersonalizado:
        BtnConfirmar->setText(legendaConfirmar);
        BtnCancelar->setText(legendaCancelar);
        break;
    // The press-ESC alert has no buttons; Label2 shows the prompt instead.
    case TTipoAlerta::TAPressioneESC:
        break;
    }
    const bool comBotoes = tipo != TTipoAlerta::TAPressioneESC;
    GridPanel1->setVisible(comBotoes);
    BtnConfirmar->setVisible(comBotoes);
    BtnCancelar->setVisible(comBotoes);
    Label2->setVisible(!comBotoes);

    texto->setText(mensagem);
    TipoAlerta = tipo;
    // Lays out the controls for the new size now; resizeEvent does the same for later resizes.
    posicionaControles();
}

void TFAlerta::posicionaControles() {
    const int w = width(), h = height();
    painel->setGeometry(kMoldura, kMoldura, w - 2 * kMoldura, h - 2 * kMoldura);
    texto->setGeometry(5, 5, w - kFolgaLargura, h - kFolgaAltura);
    const int larguraPainel = w - 2 * kMoldura;
    GridPanel1->setGeometry(0, h - 66, larguraPainel, 36);
    // Two equal columns: confirm at the right edge of the left one, cancel at
    // the left edge of the right one, so the pair sits in the middle.
    const int meio = larguraPainel / 2;
    // At the minimum width the panel is 400 wide, so confirm spans 122 to 197 and cancel 203 to
    // 278, 6 pixels apart.
    BtnConfirmar->move(meio - 3 - kLarguraBotao, 4);
    BtnCancelar->move(meio + 3, 4);
    Label2->setGeometry(0, h - 2 * kMoldura - 24, larguraPainel, 20);
}

void TFAlerta::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    posicionaControles();
}

void TFAlerta::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    raise();
    activateWindow();
    // The answer is reset on each showing, so an alert closed without pressing confirm answers
    // false.
    Resposta = false;
    // isVisibleTo is false for the press-ESC type, which then focuses no button. TANaoSim focuses
    // the "Não" button, so Enter right away answers false.
    if (BtnConfirmar->isVisibleTo(this))
        (TipoAlerta == TTipoAlerta::TANaoSim ? BtnCancelar : BtnConfirmar)
            ->setFocus(Qt::OtherFocusReason);
    Label2->setText(QStringLiteral("Pressione ESC ou Click Aqui Para Continuar"));
}

void TFAlerta::fecha(bool resposta) {
    // fechando_ lets closeEvent accept a close that comes with this answer.
    Resposta = resposta;
    fechando_ = true;
    done(resposta ? Accepted : Rejected);
}

bool TFAlerta::trataTecla(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        fecha(false);
        return true;
    }
    // The copy shortcut puts the message text on the clipboard.
    if (evento->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(texto->text());
        return true;
    }
    // Alt+F4 must not end the alert without an answer.
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & Qt::AltModifier)) return true;
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Enter presses the focused button, whichever it is; with no buttons
        // it does nothing.
        if (auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget());
            botao && botao->window() == this && botao->isVisible())
            botao->click();
        // Enter is swallowed even when nothing is clicked.
        return true;
    }
    return false;
}

bool TFAlerta::eventFilter(QObject* alvo, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        return trataTecla(static_cast<QKeyEvent*>(evento));
    case QEvent::MouseButtonRelease:
        // Releasing the mouse on the message, the prompt or the panel answers false, whatever the
        // alert type.
        if (alvo == texto || alvo == Label2 || alvo == painel) {
            fecha(false);
            return true;
        }
        // The button row's own background answers nothing.
        if (alvo == GridPanel1) return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(alvo, evento);
}

void TFAlerta::keyPressEvent(QKeyEvent* evento) {
    // QWidget's handler is called, not QDialog's, so QDialog's own handling of Esc and the default
    // button never runs.
    if (!trataTecla(evento)) QWidget::keyPressEvent(evento);
}

void TFAlerta::closeEvent(QCloseEvent* evento) {
    // Only an answer closes it; a close request from the window manager
    // (Alt+F4) is refused.
    if (fechando_)
        evento->accept();
    else
        evento->ignore();
}

bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar,
                  const QString& legendaConfirmar, QWidget* pai) {
    TFAlerta alerta(pai);
    alerta.prepara(texto, tipo, legendaCancelar, legendaConfirmar);
    alerta.exec();
    // True only when the confirm button was pressed.
    return alerta.Resposta;
}

} // namespace qv
