/*
 * Implements UserInterface on the window's thread. Status and progress go to the widgets given by
 * ligaJanela, each followed by event processing so the window repaints during long steps. Alerts,
 * the error box and captures go to the dialog functions, with the window as parent. The
 * authorization opens the connection set by defineCentral only while it asks.
 */
#include "app/gui/GuiUserInterface.h"

#include "connections/LiberacaoAdministrador.h"
#include "dialogs/CapturaTela.h"
#include "dialogs/TFADM.h"
#include "dialogs/TFAlerta.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

namespace qv {

GuiUserInterface::GuiUserInterface(const ProgramPaths& caminhos)
    : log_(caminhos, relogio_, nullptr) {}

void GuiUserInterface::ligaJanela(QWidget* janela, QLabel* status, QProgressBar* progresso) {
    janela_ = janela;
    status_ = status;
    progresso_ = progresso;
}

void GuiUserInterface::defineCentral(const db::ConnectionParams& parametros,
                                     bool naoExibirInativos) {
    // Disconnected first so the new parameters take effect when the connection next opens.
    conexao_.desconecta();
    conexao_.defineParametros(parametros);
    naoExibirInativos_ = naoExibirInativos;
}

void GuiUserInterface::MostraStatus(const QString& texto) {
    // The QPointer is null when no label was linked or the label has been destroyed; the text is
    // then dropped, but events are still processed.
    if (status_) status_->setText(texto);
    ProcessaMensagens();
}

void GuiUserInterface::IniciaProgresso(int maximo) {
    // Without a progress bar the maximum is ignored.
    if (!progresso_) return;
    progresso_->setMaximum(maximo);
    progresso_->setValue(0);
}

void GuiUserInterface::AvancaProgresso() {
    if (progresso_) progresso_->setValue(progresso_->value() + 1);
    ProcessaMensagens();
}

void GuiUserInterface::ProcessaMensagens() {
    QCoreApplication::processEvents();
}

bool GuiUserInterface::MostraAlerta(const QString& texto, TTipoAlerta tipo,
                                    const QString& legendaCancelar,
                                    const QString& legendaConfirmar) {
    return qv::MostraAlerta(texto, tipo, legendaCancelar, legendaConfirmar, janela_);
}

bool GuiUserInterface::SolicitaLiberacao(const QString& operacao, const QString& formulario) {
    LiberacaoAdministrador liberacao(conexao_, relogio_);
    const bool liberado = qv::SolicitaLiberacao(liberacao, naoExibirInativos_, operacao, formulario,
                                                codFuncionarioLiberacao_, janela_, &log_);
    // Held only while someone is asked.
    conexao_.desconecta();
    return liberado;
}

void GuiUserInterface::MostraErroPadrao(const QString& mensagem) {
    QMessageBox::critical(janela_, QStringLiteral("QuorvanteRevezezidiDAR"), mensagem);
}

bool GuiUserInterface::CapturaTela(const QString& caminhoArquivo) {
    return capturaTelaBmp(caminhoArquivo);
}

} // namespace qv
