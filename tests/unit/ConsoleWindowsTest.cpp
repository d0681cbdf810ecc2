#include "platform/ConsoleWindows.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ConsoleWindows, QuemAnexaQuemEntregaAJanela) {
    using P = PapelExecutavel;
    using A = AcaoConsole;
    const struct {
        const char* caso;
        SituacaoConsole situacao;
        AcaoConsole esperada;
    } casos[] = {
        // The window never holds a console, even when started from one.
        {"janela aberta do cmd", {P::Janela, false, false}, A::Nenhuma},
        {"janela com saída redirecionada", {P::Janela, false, true}, A::Nenhuma},
        // A run of the window executable: the parent's console, if any.
        {"execução sem saída herdada", {P::Janela, true, false}, A::AnexaConsolePai},
        // Redirected to a file or a pipe: attaching would lose it.
        {"execução com saída herdada", {P::Janela, true, true}, A::Nenhuma},
        // The twin prints in its own console and waits for nobody.
        {"gêmeo com execução", {P::GemeoConsole, true, false}, A::Nenhuma},
        {"gêmeo redirecionado", {P::GemeoConsole, true, true}, A::Nenhuma},
        {"gêmeo pedindo a janela", {P::GemeoConsole, false, false}, A::EntregaAJanela},
        {"gêmeo redirecionado pedindo a janela", {P::GemeoConsole, false, true}, A::EntregaAJanela},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(escolheAcaoConsole(c.situacao), c.esperada);
    }
}

TEST(ConsoleWindows, ExecutavelDaJanelaAoLadoDoGemeo) {
    const struct {
        const char* gemeo;
        const char* janela;
    } casos[] = {
        {"C:/Program Files/Quorvante/QuorvanteRevezezidiDAR.com",
         "C:/Program Files/Quorvante/QuorvanteRevezezidiDAR.exe"},
        {"C:/Quorvante/QuorvanteRevezezidiDAR.COM", "C:/Quorvante/QuorvanteRevezezidiDAR.exe"},
        {"C:/Quorvante/sync.v2.com", "C:/Quorvante/sync.v2.exe"},
        // A twin renamed to .exe would start itself for ever.
        {"C:/Quorvante/QuorvanteRevezezidiDAR.exe", ""},
        {"C:/Quorvante/QuorvanteRevezezidiDAR.EXE", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gemeo);
        EXPECT_EQ(executavelJanela(QString::fromUtf8(c.gemeo)).toStdString(), c.janela);
    }
}

} // namespace
} // namespace qv
