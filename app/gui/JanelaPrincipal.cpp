#include "app/gui/JanelaPrincipal.h"

#include "app/Aplicacao.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/TFPrincipal.h"
#include "platform/ProgramPaths.h"
#include "platform/SingleInstanceGuard.h"

#include <QApplication>
#include <QMessageBox>

namespace qv {

int executaJanelaPrincipal(const QStringList& argumentos) {
    GuiUserInterface ui;
    Aplicacao aplicacao(ProgramPaths::daLinhaDeComando(argumentos), ui);
    const SingleInstanceGuard guarda;
    if (guarda.jaExiste())
        QMessageBox::warning(nullptr, QStringLiteral("QuorvanteRevezezidiDAR"),
                             QStringLiteral("QuorvanteRevezezidiDAR Já Está Sendo Executado!"));
    TFPrincipal janela(aplicacao, ui, guarda.jaExiste());
    janela.show();
    return QApplication::exec();
}

} // namespace qv
