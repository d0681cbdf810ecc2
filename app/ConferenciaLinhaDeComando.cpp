/*
 * Carries out --conferir. It reads the check's options and chooses between the master-data check
 * and the sales check. The chosen check's report is printed line by line, and its exit code is
 * returned. Options that cannot be read print the error and the usage text and give 2.
 */
#include "app/ConferenciaLinhaDeComando.h"

#include "conferencia/ConfereCadastrosLoja.h"
#include "conferencia/ConfereLoja.h"
#include "conferencia/OpcoesConferencia.h"
#include "conferencia/RelatorioCadastros.h"
#include "conferencia/RelatorioConferencia.h"
#include "connections/Configuracoes.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"

#include <memory>

namespace qv {

namespace {

// In the console's own encoding, as the other command-line runs write.
void escreve(std::FILE* destino, const QString& linha) {
    std::fprintf(destino, "%s\n", linha.toLocal8Bit().constData());
}

// The master-data check; with `reparar` the repairs go to the program's log.
int executaCadastros(const ProgramPaths& caminhos, bool reparar, std::FILE* saida) {
    // The clock is declared before the log so it outlives it. Without reparar no log is created,
    // and a null log is passed to the check.
    const RelogioSistema relogio;
    std::unique_ptr<LogArquivo> log;
    if (reparar) log = std::make_unique<LogArquivo>(caminhos, relogio, nullptr);
    const ResultadoCadastros resultado =
        confereCadastrosLoja(lerConfiguracoes(caminhos), log.get());
    for (const QString& linha : relatorioCadastros(resultado))
        escreve(saida, linha);
    std::fflush(saida);
    return resultado.codigoSaida();
}

} // namespace

int executaConferencia(const QStringList& argumentos) {
    // Writes the report to standard output and errors to standard error.
    return executaConferencia(argumentos, stdout, stderr);
}

int executaConferencia(const QStringList& argumentos, std::FILE* saida, std::FILE* erros) {
    const LeituraOpcoes leitura = leOpcoesConferencia(argumentos);
    // A command line the check cannot read gives code 2, as elsewhere for a wrong command line.
    if (!leitura.opcoes) {
        escreve(erros, leitura.erro);
        escreve(erros, usoConferencia());
        return 2;
    }
    const ProgramPaths caminhos = ProgramPaths::daLinhaDeComando(argumentos);
    if (leitura.opcoes->cadastros)
        return executaCadastros(caminhos, leitura.opcoes->reparar, saida);
    const ResultadoConferencia resultado =
        confereLoja(lerConfiguracoes(caminhos), leitura.opcoes->desde);
    for (const QString& linha : relatorioConferencia(resultado))
        escreve(saida, linha);
    std::fflush(saida);
    return resultado.codigoSaida();
}

} // namespace qv
