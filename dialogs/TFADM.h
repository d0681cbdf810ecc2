#pragma once

#include "connections/LiberacaoAdministrador.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class LogArquivo;

// The authorization window: an administrator picked from the list and the
// password typed, masked. Enter moves on as Tab does; Esc cancels. The
// password goes to the check as a bound parameter and nowhere else.
class TFADM : public QDialog {
    Q_OBJECT
public:
    // `desisteSemAdministrador`: when the list cannot be opened or holds no
    // administrator, the window closes itself as cancelled instead of
    // waiting for a choice nobody can make.
    TFADM(LiberacaoAdministrador& liberacao, bool naoExibirInativos,
          bool desisteSemAdministrador = false, QWidget* pai = nullptr);

    QFrame* painel;
    QLabel* Label1;
    QComboBox* DBLookupComboBox1;
    QLabel* LabelSenha;
    QLineEdit* edtSenha;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The check's outcome once the window closed as confirmed.
    std::optional<LiberacaoAdministrador::Resultado> resultado() const { return resultado_; }
    long long liberou() const { return liberou_; }
    // Nobody can be authorized: the list failed to open or holds nobody.
    bool semAdministrador() const { return semAdministrador_; }
    // Why, for the log: the database's message or a note that the list is empty.
    const QString& motivoSemAdministrador() const { return motivoSemAdministrador_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool trataTecla(QKeyEvent* evento);
    void abreLista();
    void confirmar();
    void mostraErroPadrao(const QString& mensagem);

    LiberacaoAdministrador& liberacao_;
    bool naoExibirInativos_;
    bool desisteSemAdministrador_;
    std::optional<LiberacaoAdministrador::Resultado> resultado_;
    long long liberou_ = 0;
    bool semAdministrador_ = false;
    QString motivoSemAdministrador_;
};

// Shows the authorization window and checks the password; true when an
// administrator authorized, whose code then lands in codFuncionarioLiberacao
// (0 otherwise). A failure is told with "Senha Incorreta!" or "Usuário
// Inativo!". An authorization by the employee -1 leaves an audit row.
//
// For the operation "Fechar" only: when nobody can be authorized at all,
// the fact is logged and the person is asked whether to close anyway; a
// confirmed close answers true with codFuncionarioLiberacao 0, so that a
// store is never left with a program it cannot end.
bool SolicitaLiberacao(LiberacaoAdministrador& liberacao, bool naoExibirInativos,
                       const QString& operacao, const QString& formulario,
                       long long& codFuncionarioLiberacao, QWidget* pai = nullptr,
                       LogArquivo* log = nullptr);

} // namespace qv
