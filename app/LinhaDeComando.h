#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

namespace qv {

enum class ModoExecucao {
    Janela,          // no run asked for: the main window
    Ajuda,           // --help
    Invalido,        // a wrong command line
    Sincronizar,     // --sincronizar: import cycle, then export cycle
    Importar,        // --importar
    Exportar,        // --exportar
    AtualizarBancos, // --atualizar-bancos: the start-up's database steps only
    Conferir,        // --conferir [--desde DD/MM/AAAA] | --conferir --cadastros [--reparar]
    Situacao,        // --situacao: the terminals' situation, for a monitor
};

// What the command line asks for. Read before any window system exists.
struct PedidoExecucao {
    ModoExecucao modo = ModoExecucao::Janela;
    QString erro; // Invalido: what is wrong, in Portuguese
};

// argumentos[0] is the program name, as in QCoreApplication::arguments().
PedidoExecucao analisaLinhaDeComando(const QStringList& argumentos);

// The --help text, with the exit codes.
QString textoAjuda();

// Whether the arguments ask for anything but the main window (a run, the
// help or a wrong command line): the process then needs no display.
bool ehLinhaDeComando(const QStringList& argumentos);

// Answers the help or the error, or runs what was asked without a window,
// and returns the process exit code: 0 the run went to its end, 1 it could
// not, 2 a wrong command line (3 with --situacao, whose codes are a
// monitor's: see executaSituacao). Cycle runs take the single-instance lock
// first and end with 1, touching no database, while another copy holds it.
int executaLinhaDeComando(const QStringList& argumentos);
int executaLinhaDeComando(const QStringList& argumentos, std::FILE* saida, std::FILE* erros);

} // namespace qv
