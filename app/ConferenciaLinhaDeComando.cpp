#include "app/ConferenciaLinhaDeComando.h"

#include "conferencia/ConfereLoja.h"
#include "conferencia/OpcoesConferencia.h"
#include "conferencia/RelatorioConferencia.h"
#include "connections/Configuracoes.h"
#include "platform/ProgramPaths.h"

namespace qv {

namespace {

// In the console's own encoding, as the other command-line runs write.
void escreve(std::FILE* destino, const QString& linha) {
    std::fprintf(destino, "%s\n", linha.toLocal8Bit().constData());
}

} // namespace

int executaConferencia(const QStringList& argumentos) { return executaConferencia(argumentos, stdout, stderr); }

int executaConferencia(const QStringList& argumentos, std::FILE* saida, std::FILE* erros) {
    const LeituraOpcoes leitura = leOpcoesConferencia(argumentos);
    if (!leitura.opcoes) {
        escreve(erros, leitura.erro);
        escreve(erros, usoConferencia());
        return 2;
    }
    const ProgramPaths caminhos = ProgramPaths::daLinhaDeComando(argumentos);
    const ResultadoConferencia resultado = confereLoja(lerConfiguracoes(caminhos), leitura.opcoes->desde);
    for (const QString& linha : relatorioConferencia(resultado)) escreve(saida, linha);
    std::fflush(saida);
    return resultado.codigoSaida();
}

} // namespace qv
