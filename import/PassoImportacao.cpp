/*
 * Runs import steps, logging failures and reporting them to the terminal state when the
 * environment has one.
 */
#include "import/PassoImportacao.h"

#include "connections/EstadoCaixas.h"
#include "import/AmbienteImportacao.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"

namespace qv {

void registraImportacao(const AmbienteImportacao& ambiente, const QString& contexto,
                        const QString& mensagem) {
    ambiente.log.GravaLog(contexto, mensagem);
    if (ambiente.estadoCaixas)
        ambiente.estadoCaixas->erroImportacao(ambiente.codcaixa, contexto, mensagem);
}

void registraFalhaVenda(const AmbienteImportacao& ambiente, long long codvenda) {
    // Without a terminal state the sale's failure is not recorded anywhere.
    if (ambiente.estadoCaixas)
        ambiente.estadoCaixas->falhaItem(ambiente.codcaixa, LadoCiclo::Importacao,
                                         QStringLiteral("venda"), codvenda);
}

bool executaPasso(const AmbienteImportacao& ambiente, const QString& contexto,
                  const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const std::exception& erro) {
        registraImportacao(ambiente, contexto, mensagemDe(erro));
        return false;
    }
}

} // namespace qv
