#pragma once

#include "db/Connection.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "ui/UserInterface.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QWidget;

namespace qv {

// The user interface on the window's thread: the alert and authorization
// windows, the standard error box and the screen capture. The core's
// questions from the cycles' thread reach it through InterfaceTrabalhador.
class GuiUserInterface : public UserInterface {
public:
    explicit GuiUserInterface(const ProgramPaths& caminhos);

    void ligaJanela(QWidget* janela, QLabel* status = nullptr, QProgressBar* progresso = nullptr);
    // Where the authorization looks for its administrators: a connection of
    // this thread's own, made like the second central connection and opened
    // only while an authorization needs it.
    void defineCentral(const db::ConnectionParams& parametros, bool naoExibirInativos);

    void MostraStatus(const QString& texto) override;
    void IniciaProgresso(int maximo) override;
    void AvancaProgresso() override;
    void ProcessaMensagens() override;
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                      const QString& legendaConfirmar = {}) override;
    bool SolicitaLiberacao(const QString& operacao, const QString& formulario) override;
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString& caminhoArquivo) override;

    // Who authorized the last time; 0 while pending or failed.
    long long CodFuncionarioLiberacao() const { return codFuncionarioLiberacao_; }

private:
    QPointer<QWidget> janela_;
    QPointer<QLabel> status_;
    QPointer<QProgressBar> progresso_;
    RelogioSistema relogio_;
    // For the authorization's own notes; each entry opens and closes the file.
    LogArquivo log_;
    db::Connection conexao_{QStringLiteral("Liberacao")};
    bool naoExibirInativos_ = false;
    long long codFuncionarioLiberacao_ = 0;
};

} // namespace qv
