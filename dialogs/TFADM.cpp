/*
 * Asks for an administrator's password before an operation goes on. Each time TFADM is shown, it
 * lists the administrators from LiberacaoAdministrador, loading them once the window is up. On
 * confirm it passes the chosen code and the typed password to confere and keeps the outcome for
 * the caller. SolicitaLiberacao runs the window modally, reports a refusal and records an
 * authorization through registraLiberacao. For "Fechar" only, it lets the person close anyway when
 * no administrator can be listed.
 */
#include "dialogs/TFADM.h"

#include "db/DbError.h"
#include "dialogs/TFAlerta.h"
#include "logs/LogArquivo.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

void pinta(QWidget* w, const QColor& cor) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

// Compared exactly with the operation; only this one makes the window give up by itself when
// nobody can be listed.
const QString kFechar = QStringLiteral("Fechar");

} // namespace

// CustomizeWindowHint with only the title hint leaves a title bar without a close button, so the
// window ends only through its buttons or Esc.
TFADM::TFADM(LiberacaoAdministrador& liberacao, bool naoExibirInativos,
             bool desisteSemAdministrador, QWidget* pai)
    : QDialog(pai, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), liberacao_(liberacao),
      naoExibirInativos_(naoExibirInativos), desisteSemAdministrador_(desisteSemAdministrador) {
    setWindowModality(Qt::ApplicationModal);
    pinta(this, QColor(102, 151, 216));

    painel = new QFrame(this);
    pinta(painel, Qt::white);
    Label1 = new QLabel(painel);
    DBLookupComboBox1 = new QComboBox(painel);
    DBLookupComboBox1->setMinimumWidth(260);
    LabelSenha = new QLabel(QStringLiteral("Senha"), painel);
    edtSenha = new QLineEdit(painel);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    // Without auto-default no button takes Enter, which trataTecla turns into a move to the next
    // field.
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    auto* campos = new QGridLayout(painel);
    campos->addWidget(Label1, 0, 0);
    campos->addWidget(DBLookupComboBox1, 1, 0);
    campos->addWidget(LabelSenha, 2, 0);
    campos->addWidget(edtSenha, 3, 0);

    auto* rodape = new QFrame(this);
    pinta(rodape, Qt::white);
    auto* botoes = new QHBoxLayout(rodape);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    botoes->addStretch();

    auto* janela = new QVBoxLayout(this);
    janela->setContentsMargins(3, 3, 3, 3);
    janela->setSpacing(3);
    janela->addWidget(painel);
    janela->addWidget(rodape);

    setTabOrder(DBLookupComboBox1, edtSenha);
    setTabOrder(edtSenha, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    // The filter sees key presses on these widgets before the combo box or the line edit can use
    // them.
    for (QWidget* w : {static_cast<QWidget*>(DBLookupComboBox1), static_cast<QWidget*>(edtSenha),
                       static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2)})
        w->installEventFilter(this);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });

    // Only administrators are offered.
    Label1->setText(QStringLiteral("Administrador"));
    // Sized first so that rect() is the final size used to centre the window on the primary
    // screen.
    adjustSize();
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

void TFADM::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The password is cleared on every showing.
    edtSenha->clear();
    DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
    // After the window is up, so that an error box shows above it.
    QTimer::singleShot(0, this, [this] { abreLista(); });
}

void TFADM::abreLista() {
    // State left from an earlier showing is reset before the list is read again.
    DBLookupComboBox1->clear();
    semAdministrador_ = false;
    motivoSemAdministrador_.clear();
    try {
        for (const AdministradorListado& a : liberacao_.administradores(naoExibirInativos_))
            DBLookupComboBox1->addItem(a.nome, QVariant::fromValue(a.codfuncionario));
    } catch (const db::DbError& e) {
        // The database's message becomes the reason kept for the log as well as the error shown.
        motivoSemAdministrador_ = e.mensagem();
        mostraErroPadrao(e.mensagem());
    }
    // No employee chosen until the person picks one.
    DBLookupComboBox1->setCurrentIndex(-1);
    if (DBLookupComboBox1->count() == 0) {
        semAdministrador_ = true;
        if (motivoSemAdministrador_.isEmpty())
            motivoSemAdministrador_ = QStringLiteral("nenhum administrador cadastrado");
        // This reject() ends the exec() that showed the window, and the caller then finds
        // semAdministrador set.
        if (desisteSemAdministrador_) reject();
    }
}

void TFADM::confirmar() {
    // Key 0 stands for no employee and matches nobody.
    const int indice = DBLookupComboBox1->currentIndex();
    const long long codfuncionario =
        indice >= 0 ? DBLookupComboBox1->itemData(indice).toLongLong() : 0;
    long long liberou = 0;
    try {
        // resultado_ keeps whatever confere answered, refusals included. The window accepts either
        // way, and SolicitaLiberacao reads the outcome.
        resultado_ = liberacao_.confere(codfuncionario, edtSenha->text(), &liberou);
    } catch (const db::DbError& e) {
        // The window stays open for another try.
        mostraErroPadrao(e.mensagem());
        return;
    }
    liberou_ = liberou;
    edtSenha->clear();
    accept();
}

void TFADM::mostraErroPadrao(const QString& mensagem) {
    QMessageBox::critical(this, QApplication::applicationName(), mensagem);
}

// Enter never clicks a button here. Space or the mouse does, since the buttons keep their usual
// handling.
bool TFADM::trataTecla(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return false;
}

bool TFADM::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && trataTecla(static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(alvo, evento);
}

// Handles keys that reach the dialog itself rather than one of the filtered widgets.
void TFADM::keyPressEvent(QKeyEvent* evento) {
    if (!trataTecla(evento)) QDialog::keyPressEvent(evento);
}

namespace {

void registraNoLog(LogArquivo* log, const QString& mensagem) {
    // A null log means nothing is logged.
    if (!log) return;
    try {
        log->GravaLog(QStringLiteral("SolicitaLiberacao"), mensagem);
    } catch (const std::exception&) {
        // A log that cannot be written must not keep the person from answering.
    }
}

// Nobody can authorize the close: the person decides, and the log says so.
bool fechaSemAdministrador(const QString& motivo, QWidget* pai, LogArquivo* log) {
    // The reason is logged before asking. The answer is logged only when it is to close.
    registraNoLog(log,
                  QStringLiteral("Nenhum administrador disponível para liberar o fechamento: ") +
                      motivo);
    const bool fecha =
        MostraAlerta(QStringLiteral("Nenhum administrador disponível para liberar o fechamento.\n"
                                    "Deseja fechar o programa mesmo assim?"),
                     TTipoAlerta::TAConfirmaCancela, {}, {}, pai);
    if (fecha)
        registraNoLog(log, QStringLiteral("Fechamento confirmado sem liberação de administrador"));
    return fecha;
}

} // namespace

bool SolicitaLiberacao(LiberacaoAdministrador& liberacao, bool naoExibirInativos,
                       const QString& operacao, const QString& formulario,
                       long long& codFuncionarioLiberacao, QWidget* pai, LogArquivo* log) {
    // Cleared first so that every false answer, and a close without an administrator, leaves 0.
    codFuncionarioLiberacao = 0;
    // Only for "Fechar" does the window give up by itself when nobody is listed.
    const bool fechar = operacao == kFechar;
    TFADM janela(liberacao, naoExibirInativos, fechar, pai);
    const bool confirmado = janela.exec() == QDialog::Accepted;
    // Checked before the outcome, because the window rejected itself. For other operations an
    // empty list just leaves the window open until it is cancelled.
    if (janela.semAdministrador() && fechar)
        return fechaSemAdministrador(janela.motivoSemAdministrador(), pai, log);
    // No outcome means the window was cancelled, or closed before a check answered.
    if (!confirmado || !janela.resultado()) return false;

    const LiberacaoAdministrador::Resultado resultado = *janela.resultado();
    // A wrong password or an inactive user is shown with LiberacaoAdministrador's message and
    // answers false.
    if (resultado != LiberacaoAdministrador::Resultado::Liberado) {
        MostraAlerta(LiberacaoAdministrador::mensagem(resultado), TTipoAlerta::TAPressioneESC, {},
                     {}, pai);
        return false;
    }
    codFuncionarioLiberacao = janela.liberou();
    try {
        // The form and the operation are recorded together with the authorizing code.
        liberacao.registraLiberacao(formulario, operacao, codFuncionarioLiberacao);
    } catch (const db::DbError& e) {
        // The administrator did authorize; a lost audit row is shown, not
        // turned into a refusal.
        QMessageBox::critical(pai, QApplication::applicationName(), e.mensagem());
    }
    return true;
}

} // namespace qv
