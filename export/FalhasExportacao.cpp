/*
 * Records export failures. registraFalha writes one message to the file log and to the
 * environment's error record, plus a per-entry record when the failure carries a key.
 * executaEntrada wraps one entry, turning an ordinary error into a false result through
 * registraFalha.
 */
#include "export/FalhasExportacao.h"

#include "db/DbError.h"
#include "export/EstadoExportacao.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"

namespace qv {

void registraFalha(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                   const QString& erro, const FalhaEntrada& falha) {
    TextoLog texto;
    if (tabela.textoDaFalha) {
        texto = tabela.textoDaFalha(estado, tabela, erro, falha);
    } else {
        texto.contexto = tabela.nomeLog;
        texto.mensagem = erro;
        if (falha.temChave)
            texto.mensagem +=
                QStringLiteral(" - %1:%2").arg(tabela.chave.toUpper()).arg(falha.codigo);
    }
    estado.ambiente.log.GravaLog(texto.contexto, texto.mensagem);
    estado.ambiente.registraErro(tabela.tabela, texto.mensagem);
    // The per-entry record takes the raw error, not the composed message.
    if (falha.temChave) estado.ambiente.registraFalhaEntrada(tabela.tabela, falha.codigo, erro);
}

bool executaEntrada(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                    const FalhaEntrada& falha, const std::function<bool()>& entrada) {
    try {
        return entrada();
    } catch (const db::ConnectionError&) {
        // Rethrown so the whole pass ends instead of each remaining entry failing on the dead
        // connection.
        throw;
    } catch (const std::exception& erro) {
        registraFalha(estado, tabela, mensagemDe(erro), falha);
        return false;
    }
}

} // namespace qv
