#include "app/LinhaDeComando.h"
#include "app/gui/JanelaPrincipal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QStringList argumentos;
    for (int i = 0; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    if (qv::ehLinhaDeComando(argumentos)) {
        // Command-line runs need no display.
        QCoreApplication app(argc, argv);
        return qv::executaLinhaDeComando(argumentos);
    }
    QApplication app(argc, argv);
    return qv::executaJanelaPrincipal(argumentos);
}
