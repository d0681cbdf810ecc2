/*
 * Runs one window-less command-line request. Cycle modes first take the single-instance guard,
 * then a console UI and an Aplicacao are built and the start-up database steps run. For
 * --atualizar-bancos the result of those steps is the answer. Otherwise the requested cycle runs
 * with the terminals that did not answer passed along, and one line goes to saida or erros with
 * exit code 0 or 1.
 */
#include "app/CicloLinhaDeComando.h"

#include "app/Aplicacao.h"
#include "platform/ProgramPaths.h"
#include "platform/SingleInstanceGuard.h"
#include "ui/ConsoleUserInterface.h"
#include "visita/CaixasMudos.h"

#include <memory>

namespace qv {

namespace {

// Written in the console's local 8-bit encoding and flushed at once, so each line appears in order
// even when the output is redirected.
void escreve(std::FILE* destino, const QString& texto) {
    std::fprintf(destino, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(destino);
}

// The context name the console UI logs under; AtualizarBancos and any other mode fall to the
// default.
QString contextoDe(ModoExecucao modo) {
    switch (modo) {
    case ModoExecucao::Sincronizar:
        return QStringLiteral("Sincronizar");
    case ModoExecucao::Importar:
        return QStringLiteral("Importar");
    case ModoExecucao::Exportar:
        return QStringLiteral("Exportar");
    default:
        return QStringLiteral("AtualizarBancos");
    }
}

// Progress notices go to the error stream. Every mode other than Sincronizar and Importar runs the
// export; the caller has already returned for AtualizarBancos before reaching this.
ResultadoCiclo executaCiclo(Aplicacao& aplicacao, ModoExecucao modo, std::FILE* erros,
                            CaixasMudos& mudos) {
    ControleCiclo controle;
    controle.mudos = &mudos;
    controle.aviso = [erros](const QString& texto) { escreve(erros, texto); };
    switch (modo) {
    case ModoExecucao::Sincronizar:
        return aplicacao.sincroniza(controle);
    case ModoExecucao::Importar:
        return aplicacao.importa(controle);
    default:
        return aplicacao.exporta(controle);
    }
}

} // namespace

int executaCicloLinhaDeComando(ModoExecucao modo, const QStringList& argumentos, std::FILE* saida,
                               std::FILE* erros) {
    // A scheduled cycle never runs beside the window's or another run's: the
    // schema runs, the terminal connection and the stock postings would race.
    const ProgramPaths caminhos = ProgramPaths::daLinhaDeComando(argumentos);
    // Held for the whole run through the unique_ptr. --atualizar-bancos runs without it.
    std::unique_ptr<SingleInstanceGuard> guarda;
    if (modo != ModoExecucao::AtualizarBancos) {
        guarda = std::make_unique<SingleInstanceGuard>(
            QString::fromLatin1(SingleInstanceGuard::kNomePadrao), caminhos.pastaTrava());
        if (guarda->jaExiste()) {
            escreve(erros, SingleInstanceGuard::mensagemJaExecutando() +
                               QStringLiteral(" Nenhum ciclo foi feito."));
            return 1;
        }
    }

    ConsoleUserInterface ui(contextoDe(modo), erros);
    Aplicacao aplicacao(caminhos, ui);
    // Sends the console UI's messages to the program's log as well.
    ui.defineRegistro([&log = aplicacao.log()](const QString& contexto, const QString& texto) {
        log.GravaLog(contexto, texto);
    });

    // A terminal that did not answer the start-up is not waited for again by
    // this run's cycle; the next run tries it again.
    CaixasMudos mudos;
    // --atualizar-bancos exits on completo, but a cycle needs only the central connection and the
    // list. A terminal whose schema update failed therefore does not stop the cycle.
    const ResultadoInicio inicio = aplicacao.atualizaBancos(&mudos);
    if (modo == ModoExecucao::AtualizarBancos) {
        if (inicio.completo)
            escreve(saida, QStringLiteral("Bancos de dados atualizados."));
        else
            escreve(erros, QStringLiteral("Falha ao atualizar os bancos de dados."));
        return inicio.completo ? 0 : 1;
    }
    if (!inicio.prontoParaCiclos()) {
        escreve(erros, QStringLiteral("O banco central não está pronto (conexão ou atualização): "
                                      "nenhum ciclo foi feito."));
        return 1;
    }
    const ResultadoCiclo ciclo = executaCiclo(aplicacao, modo, erros, mudos);
    // The message for another copy is already complete, so it is printed as is; other failures get
    // the "stopped before the end" prefix.
    if (ciclo.outraCopia) {
        escreve(erros, ciclo.erro);
        return 1;
    }
    if (!ciclo.completo) {
        escreve(erros, QStringLiteral("O ciclo parou antes do fim: %1").arg(ciclo.erro));
        return 1;
    }
    escreve(saida, QStringLiteral("Ciclo concluído."));
    return 0;
}

} // namespace qv
