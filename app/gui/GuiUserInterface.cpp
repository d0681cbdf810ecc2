#include "app/gui/GuiUserInterface.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace qv {

void GuiUserInterface::ligaJanela(QWidget* janela, QLabel* status, QProgressBar* progresso) {
    janela_ = janela;
    status_ = status;
    progresso_ = progresso;
}

void GuiUserInterface::MostraStatus(const QString& texto) {
    if (status_) status_->setText(texto);
    ProcessaMensagens();
}

void GuiUserInterface::IniciaProgresso(int maximo) {
    if (!progresso_) return;
    progresso_->setMaximum(maximo);
    progresso_->setValue(0);
}

void GuiUserInterface::AvancaProgresso() {
    if (progresso_) progresso_->setValue(progresso_->value() + 1);
    ProcessaMensagens();
}

void GuiUserInterface::ProcessaMensagens() { QCoreApplication::processEvents(); }

bool GuiUserInterface::MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar,
                                    const QString& legendaConfirmar) {
    QMessageBox caixa(janela_);
    caixa.setText(texto);
    caixa.setWindowTitle(QStringLiteral("QuorvanteRevezezidiDAR"));
    if (tipo == TTipoAlerta::TAPressioneESC) {
        caixa.setInformativeText(QStringLiteral("Pressione ESC ou Click Aqui Para Continuar"));
        caixa.setStandardButtons(QMessageBox::Ok);
        caixa.setEscapeButton(QMessageBox::Ok);
        caixa.exec();
        return false;
    }
    QString confirma = QStringLiteral("Sim"), cancela = QStringLiteral("Não");
    if (tipo == TTipoAlerta::TAConfirmaCancela) {
        confirma = QStringLiteral("Confirmar");
        cancela = QStringLiteral("Cancelar");
    } else if (tipo == TTipoAlerta::TAPersonalizado) {
        confirma = legendaConfirmar;
        cancela = legendaCancelar;
    }
    QPushButton* botaoConfirma = caixa.addButton(confirma, QMessageBox::AcceptRole);
    QPushButton* botaoCancela = caixa.addButton(cancela, QMessageBox::RejectRole);
    caixa.setEscapeButton(botaoCancela);
    caixa.setDefaultButton(tipo == TTipoAlerta::TANaoSim ? botaoCancela : botaoConfirma);
    caixa.exec();
    return caixa.clickedButton() == botaoConfirma;
}

bool GuiUserInterface::SolicitaLiberacao(const QString&, const QString&) {
    // No administrator window yet: nothing that needs one is authorized.
    return false;
}

void GuiUserInterface::MostraErroPadrao(const QString& mensagem) {
    QMessageBox::critical(janela_, QStringLiteral("QuorvanteRevezezidiDAR"), mensagem);
}

bool GuiUserInterface::CapturaTela(const QString& caminhoArquivo) {
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela) return false;
    const QRect area = tela->virtualGeometry();
    if (area.width() <= 0 || area.height() <= 0) return false;
    const QPixmap foto = tela->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (foto.isNull()) return false;
    QDir().mkpath(QFileInfo(caminhoArquivo).absolutePath());
    return foto.toImage().convertToFormat(QImage::Format_RGB888).save(caminhoArquivo, "BMP");
}

} // namespace qv
