#pragma once

#include <QString>

namespace qv {

// On Windows the program is two files built from the same sources: the
// window executable (.exe, GUI subsystem: Windows opens no console beside the
// window) and its console twin (.com, console subsystem), which cmd and
// PowerShell pick for the bare name and wait for, so that a run prints there
// and its exit code reaches %ERRORLEVEL% and $LASTEXITCODE.
enum class PapelExecutavel { Janela, GemeoConsole };

struct SituacaoConsole {
    PapelExecutavel papel = PapelExecutavel::Janela;
    // The arguments ask for a run, the help, or are wrong: no window.
    bool linhaDeComando = false;
    // The parent handed a file or a pipe over as the standard output.
    bool saidaHerdada = false;
};

enum class AcaoConsole {
    Nenhuma,
    // Print into the console of whoever started the window executable, if
    // it has one (a batch file, `start /wait`).
    AnexaConsolePai,
    // The twin was asked for the window: start the window executable and end,
    // so that the window never shares a console whose closing would kill it.
    EntregaAJanela,
};

AcaoConsole escolheAcaoConsole(const SituacaoConsole& situacao);

// The window executable beside the twin: the same name with ".exe". Empty
// when that would be the twin itself.
QString executavelJanela(const QString& gemeo);

// Windows only; elsewhere they do nothing and answer false.
// Whether the standard output is a file or a pipe the parent handed over.
bool saidaPadraoHerdada();
// Attaches to the parent's console and points stdout and stderr at it; false
// when the parent has none (the Task Scheduler, a shortcut).
bool anexaConsolePai();

} // namespace qv
