#pragma once

namespace qv::test {

// Network, event loops and timers need a QCoreApplication; the GoogleTest main
// does not make one. The first call makes it for the rest of the run.
void garanteAplicacaoQt();

// As a first base class: the application exists before the fixture's members.
struct AplicacaoQtPronta {
    AplicacaoQtPronta() { garanteAplicacaoQt(); }
};

} // namespace qv::test
