/*
 * Creates the process-wide QCoreApplication on the first call, unless one already exists.
 */
#include "support/AplicacaoQtTeste.h"

#include <QCoreApplication>

namespace qv::test {

void garanteAplicacaoQt() {
    if (QCoreApplication::instance()) return;
    // Static, because QCoreApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char nome[] = "qv_tests";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication aplicacao(argc, argv);
}

} // namespace qv::test
