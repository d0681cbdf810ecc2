// The alert window offscreen: size and place, buttons and focus per kind,
// the keys and clicks that answer it.
#include "RoteiroModal.h"

#include "dialogs/TFAlerta.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

// Registers TTipoAlerta with Qt's meta-type system so it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(qv::TTipoAlerta)

namespace qv {

namespace {

// Geometry of the primary screen: the reference the alert centres on, and whose half width bounds
// the wrapped text.
QRect tela() {
    return QGuiApplication::primaryScreen()->geometry();
}

// An alert prepared and shown (not modal, so the test keeps control).
std::unique_ptr<TFAlerta> abre(const QString& texto, TTipoAlerta tipo, const QString& cancelar = {},
                               const QString& confirmar = {}) {
    // The alert is shown rather than run modally, so each test can send keys and clicks and then
    // inspect Resposta and visibility itself.
    auto alerta = std::make_unique<TFAlerta>();
    alerta->prepara(texto, tipo, cancelar, confirmar);
    alerta->show();
    // Focus checks in kinds need the window to be active. A failure here only warns, so the later
    // focus assertions report it instead.
    if (!QTest::qWaitForWindowActive(alerta.get())) qWarning("alert window never became active");
    return alerta;
}

// Keys go to whichever widget has focus. When nothing has focus, as with a kind that shows no
// buttons, the alert itself receives them, so key clicks always reach the window.
QWidget* foco(TFAlerta& alerta) {
    QWidget* f = QApplication::focusWidget();
    return f ? f : &alerta;
}

} // namespace

class TestTFAlerta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneWordIsTheMinimumSizeCentred_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("one word") << QStringLiteral("Atenção");
        // Blanks and control characters around the text do not count.
        QTest::newRow("padded") << QStringLiteral("  \t Atenção\r\n\r\n ");
    }
    // Worked centring: on a 1920x1080 screen at the origin the 406x136 window sits at x =
    // (1920-406)/2 = 757 and y = (1080-136)/2 = 472. The padded row gets the same size, so
    // surrounding blanks add no height.
    void oneWordIsTheMinimumSizeCentred() {
        QFETCH(QString, texto);
        auto alerta = abre(texto, TTipoAlerta::TAPressioneESC);
        QCOMPARE(alerta->size(), QSize(406, 136));
        QCOMPARE(alerta->pos(), QPoint(tela().x() + (tela().width() - 406) / 2,
                                       tela().y() + (tela().height() - 136) / 2));
        // The label keeps the text exactly as given, padding included; only the sizing ignores it.
        QCOMPARE(alerta->texto->text(), texto);
        QVERIFY(alerta->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void longTextWrapsAtHalfTheScreenAndGrowsDown() {
        QString texto;
        for (int i = 0; i < 60; ++i)
            texto += QStringLiteral("Falha ao gravar o registro %1 na tabela produto. ").arg(i);
        auto alerta = abre(texto, TTipoAlerta::TAPressioneESC);
        const QFontMetrics medida(alerta->texto->font());
        // The measuring box is half the screen wide and 1<<20 tall, so the text wraps at that
        // width and is never clipped vertically. The trimmed text is measured, matching what the
        // window sizes for.
        const QRect medido =
            medida.boundingRect(QRect(0, 0, tela().width() / 2, 1 << 20),
                                Qt::TextWordWrap | Qt::TextExpandTabs, texto.trimmed());
        QVERIFY2(medido.height() > 3 * medida.height(), "the text should take several lines");
        // Width is the measured text plus 16, but never below the 406 minimum. On a 1920-wide
        // screen, text wraps at 960, so the window is at most 976 wide.
        QCOMPARE(alerta->width(), std::max(406, medido.width() + 16));
        QVERIFY(alerta->width() <= tela().width() / 2 + 16);
        // Height is the wrapped text's height plus a fixed 75 for margins and the hint or button
        // row.
        QCOMPARE(alerta->height(), medido.height() + 75);
        // The label shows every line: the room it gets holds the wrapped text.
        QVERIFY2(alerta->texto->heightForWidth(alerta->texto->width()) <= alerta->texto->height(),
                 qPrintable(QStringLiteral("needs %1, has %2")
                                .arg(alerta->texto->heightForWidth(alerta->texto->width()))
                                .arg(alerta->texto->height())));
        QCOMPARE(alerta->pos(), QPoint(tela().x() + (tela().width() - alerta->width()) / 2,
                                       tela().y() + (tela().height() - alerta->height()) / 2));
    }

    void frameAndPanelColours() {
        auto alerta = abre(QStringLiteral("Cores"), TTipoAlerta::TASimNao);
        const QImage imagem = alerta->grab().toImage();
        // Pixel (1,1) lies in the 3-pixel blue frame, as does the opposite corner. Pixel (4,4)
        // lies just inside the white panel, which is inset by 3 on every side.
        QCOMPARE(imagem.pixelColor(1, 1), QColor(102, 151, 216));
        QCOMPARE(imagem.pixelColor(alerta->width() - 2, alerta->height() - 2),
                 QColor(102, 151, 216));
        QCOMPARE(imagem.pixelColor(4, 4), QColor(Qt::white));
        QCOMPARE(alerta->painel->geometry(),
                 QRect(3, 3, alerta->width() - 6, alerta->height() - 6));
    }

    void kinds_data() {
        QTest::addColumn<TTipoAlerta>("tipo");
        // An empty confirmar marks a kind that shows no buttons. focado is the caption Enter acts
        // on, and respostaEnter is the answer that produces.
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<QString>("cancelar");
        QTest::addColumn<QString>("focado"); // caption of the focused button, empty for none
        QTest::addColumn<bool>("respostaEnter");
        QTest::newRow("TAConfirmaCancela")
            << TTipoAlerta::TAConfirmaCancela << QStringLiteral("Confirmar")
            << QStringLiteral("Cancelar") << QStringLiteral("Confirmar") << true;
        QTest::newRow("TASimNao") << TTipoAlerta::TASimNao << QStringLiteral("Sim")
                                  << QStringLiteral("Não") << QStringLiteral("Sim") << true;
        QTest::newRow("TAPressioneESC")
            << TTipoAlerta::TAPressioneESC << QString() << QString() << QString() << false;
        // TANaoSim focuses "Não", so Enter answers false even though the buttons read the same as
        // in TASimNao.
        QTest::newRow("TANaoSim") << TTipoAlerta::TANaoSim << QStringLiteral("Sim")
                                  << QStringLiteral("Não") << QStringLiteral("Não") << false;
        // Only TAPersonalizado uses the captions passed to abre ("Descartar", "Gravar"). The other
        // kinds keep their own captions.
        QTest::newRow("TAPersonalizado")
            << TTipoAlerta::TAPersonalizado << QStringLiteral("Gravar")
            << QStringLiteral("Descartar") << QStringLiteral("Gravar") << true;
    }
    void kinds() {
        QFETCH(TTipoAlerta, tipo);
        QFETCH(QString, confirmar);
        QFETCH(QString, cancelar);
        QFETCH(QString, focado);
        QFETCH(bool, respostaEnter);
        auto alerta = abre(QStringLiteral("Pergunta"), tipo, QStringLiteral("Descartar"),
                           QStringLiteral("Gravar"));
        QCOMPARE(alerta->TipoAlerta, tipo);
        // The hint text is set for every kind, even those where it is hidden behind the button
        // row.
        QCOMPARE(alerta->Label2->text(),
                 QStringLiteral("Pressione ESC ou Click Aqui Para Continuar"));
        const bool comBotoes = !confirmar.isEmpty();
        QCOMPARE(alerta->BtnConfirmar->isVisible(), comBotoes);
        QCOMPARE(alerta->BtnCancelar->isVisible(), comBotoes);
        QCOMPARE(alerta->GridPanel1->isVisible(), comBotoes);
        QCOMPARE(alerta->Label2->isVisible(), !comBotoes);
        if (comBotoes) {
            QCOMPARE(alerta->BtnConfirmar->text(), confirmar);
            QCOMPARE(alerta->BtnCancelar->text(), cancelar);
            QCOMPARE(alerta->BtnConfirmar->size(), QSize(75, 28));
            // Side by side in the middle, confirm on the left.
            const int meio = alerta->GridPanel1->width() / 2;
            QVERIFY(alerta->BtnConfirmar->geometry().right() < meio);
            QVERIFY(alerta->BtnCancelar->geometry().left() >= meio);
            QVERIFY(meio - alerta->BtnConfirmar->geometry().right() <= 8);
        }
        // A focus widget that is not a push button maps to an empty caption, which matches the
        // empty focado of TAPressioneESC.
        auto* botao = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QCOMPARE(botao ? botao->text() : QString(), focado);

        // With buttons, Enter triggers the focused one, so the answer follows focus, not the
        // button's role.
        QTest::keyClick(foco(*alerta), Qt::Key_Return);
        // Without buttons Enter does nothing; Esc then answers.
        if (!comBotoes) {
            QVERIFY(alerta->isVisible());
            QTest::keyClick(foco(*alerta), Qt::Key_Escape);
        }
        QVERIFY(!alerta->isVisible());
        QCOMPARE(alerta->Resposta, respostaEnter);
    }

    // Esc answers false even while the confirm button has focus; it is not routed through that
    // button.
    void escapeAnswersFalseEvenFromTheConfirmButton() {
        auto alerta = abre(QStringLiteral("Fechar?"), TTipoAlerta::TASimNao);
        QCOMPARE(QApplication::focusWidget(), alerta->BtnConfirmar);
        QTest::keyClick(alerta->BtnConfirmar, Qt::Key_Escape);
        QVERIFY(!alerta->isVisible());
        QCOMPARE(alerta->Resposta, false);
    }

    void spaceOnTheConfirmButtonAnswersTrue() {
        auto alerta = abre(QStringLiteral("Fechar?"), TTipoAlerta::TAConfirmaCancela);
        // Space activates the focused push button in the usual Qt way, so this checks that confirm
        // actually closes the window with true.
        QTest::keyClick(alerta->BtnConfirmar, Qt::Key_Space);
        QVERIFY(!alerta->isVisible());
        QCOMPARE(alerta->Resposta, true);
    }

    void clicks_data() {
        QTest::addColumn<QString>("onde");
        QTest::newRow("message text") << QStringLiteral("texto");
        QTest::newRow("hint line") << QStringLiteral("Label2");
        QTest::newRow("white panel") << QStringLiteral("painel");
    }
    // A click on the message, the hint or the bare panel dismisses the alert with false, just as
    // Esc does.
    void clicks() {
        QFETCH(QString, onde);
        auto alerta = abre(QStringLiteral("Erro de Conexão com o Banco de Dados"),
                           TTipoAlerta::TAPressioneESC);
        QWidget* alvo = onde == QLatin1String("texto")    ? static_cast<QWidget*>(alerta->texto)
                        : onde == QLatin1String("Label2") ? static_cast<QWidget*>(alerta->Label2)
                                                          : static_cast<QWidget*>(alerta->painel);
        // A point of the panel not covered by the label or the hint.
        const QPoint ponto = alvo == alerta->painel ? QPoint(2, alerta->painel->height() / 2)
                                                    : alvo->rect().center();
        // The panel case clicks at x = 2, left of the centred text and hint, so the click lands on
        // the panel itself rather than a child.
        QTest::mouseClick(alvo, Qt::LeftButton, {}, ponto);
        QVERIFY(!alerta->isVisible());
        QCOMPARE(alerta->Resposta, false);
    }

    void clickOnTheButtonRowBackgroundAnswersNothing() {
        auto alerta = abre(QStringLiteral("Continuar?"), TTipoAlerta::TASimNao);
        // The button row's own background swallows clicks. Only its buttons answer, which is
        // checked next with Cancelar.
        QTest::mouseClick(alerta->GridPanel1, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(alerta->isVisible());
        QTest::mouseClick(alerta->BtnCancelar, Qt::LeftButton);
        QVERIFY(!alerta->isVisible());
        QCOMPARE(alerta->Resposta, false);
    }

    void ctrlCCopiesTheTextAndKeepsTheWindow() {
        // The clipboard is seeded first, so a copy that never happens cannot pass by accident.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        const QString texto = QStringLiteral("  Erro ao gravar: tabela produto\r\nlinha 2  ");
        auto alerta = abre(texto, TTipoAlerta::TASimNao);
        QTest::keyClick(foco(*alerta), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(alerta->isVisible());
        // The copied text keeps its leading and trailing blanks and the CRLF, unlike the trimmed
        // text used for sizing.
        QCOMPARE(QGuiApplication::clipboard()->text(), texto);
    }

    void altF4IsSwallowed() {
        auto alerta = abre(QStringLiteral("Fechar?"), TTipoAlerta::TANaoSim);
        // Alt+F4 as a key press does not close the alert.
        QTest::keyClick(foco(*alerta), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(alerta->isVisible());
        // The window manager's close request, which Alt+F4 becomes there.
        QVERIFY(!alerta->close());
        QVERIFY(alerta->isVisible());
        QTest::keyClick(foco(*alerta), Qt::Key_Escape);
        QVERIFY(!alerta->isVisible());
    }

    void mostraAlertaReturnsTheAnswerWhenClosed_data() {
        QTest::addColumn<TTipoAlerta>("tipo");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("TASimNao Sim") << TTipoAlerta::TASimNao << true;
        QTest::newRow("TASimNao Não") << TTipoAlerta::TASimNao << false;
        QTest::newRow("TAPersonalizado confirm") << TTipoAlerta::TAPersonalizado << true;
    }
    void mostraAlertaReturnsTheAnswerWhenClosed() {
        QFETCH(TTipoAlerta, tipo);
        QFETCH(bool, confirma);
        QString confirmar;
        // RoteiroModal runs the callback on the TFAlerta that MostraAlerta opens modally. It
        // records the confirm caption, then clicks one button to end the modal loop.
        test::RoteiroModal roteiro;
        roteiro.em<TFAlerta>([&](TFAlerta* a) {
            confirmar = a->BtnConfirmar->text();
            (confirma ? a->BtnConfirmar : a->BtnCancelar)->click();
        });
        // The last two arguments follow abre's order: "Voltar" is the cancel caption and "Seguir"
        // is the confirm caption. TASimNao ignores them and still shows "Sim".
        const bool resposta = MostraAlerta(QStringLiteral("Deseja continuar?"), tipo,
                                           QStringLiteral("Voltar"), QStringLiteral("Seguir"));
        QVERIFY(!roteiro.travou());
        QCOMPARE(resposta, confirma);
        QCOMPARE(confirmar, tipo == TTipoAlerta::TAPersonalizado ? QStringLiteral("Seguir")
                                                                 : QStringLiteral("Sim"));
        // The window lives only during the call.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFAlerta*>(w));
    }
};

} // namespace qv

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test,
// with *_data slots feeding their rows.
QTEST_MAIN(qv::TestTFAlerta)
#include "test_tfalerta.moc"
