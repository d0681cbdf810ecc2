#include "app/LinhaDeComando.h"

#include "app/Aplicacao.h"
#include "ui/ConsoleUserInterface.h"
#include "platform/ProgramPaths.h"

#include <cstdio>

namespace qv {

bool ehLinhaDeComando(const QStringList& argumentos) {
    return argumentos.contains(QStringLiteral("--atualizar-bancos"));
}

int executaLinhaDeComando(const QStringList& argumentos) {
    const ProgramPaths caminhos = ProgramPaths::daLinhaDeComando(argumentos);
    ConsoleUserInterface ui(QStringLiteral("AtualizarBancos"));
    Aplicacao aplicacao(caminhos, ui);
    ui.defineRegistro([&log = aplicacao.log()](const QString& contexto, const QString& texto) {
        log.GravaLog(contexto, texto);
    });
    const bool ok = aplicacao.atualizaBancos().completo;
    std::fprintf(stdout, "%s\n", ok ? "Bancos de dados atualizados." : "Falha ao atualizar os bancos de dados.");
    return ok ? 0 : 1;
}

} // namespace qv
