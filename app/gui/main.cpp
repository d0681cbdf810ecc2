#include "app/LinhaDeComando.h"
#include "platform/ArgumentosProcesso.h"

#include <QCoreApplication>
#include <QStringList>

#ifdef QV_COM_JANELA
#include "app/gui/JanelaPrincipal.h"

#include <QApplication>
#endif

int main(int argc, char** argv) {
    const QStringList argumentos = qv::argumentosDoProcesso(argc, argv);
    // Read before any window system is touched: the help, a wrong command line
    // and the runs answer on a machine without a display.
    if (qv::ehLinhaDeComando(argumentos)) {
        QCoreApplication app(argc, argv);
        return qv::executaLinhaDeComando(argumentos);
    }
#ifdef QV_COM_JANELA
    QApplication app(argc, argv);
    return qv::executaJanelaPrincipal(argumentos);
#else
    return qv::executaLinhaDeComando(argumentos);
#endif
}
