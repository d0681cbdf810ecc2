#include "export/ExportaNCM.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/Transacao.h"
#include "export/CopiaTabela.h"
#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "logs/LogArquivo.h"

namespace qv {

QString sqlComparacaoNCM() {
    return QStringLiteral(
        "SELECT COUNT(*) as qtd, md5(coalesce(string_agg(row(codncm, ncm, descricao, cest, codatividade, "
        "aliquotaprev, codreceita)::text, '|' order by codncm), '')) as soma FROM NCM");
}

void ExportaNCM(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    AmbienteExportacao& ambiente = estado.ambiente;
    try {
        const db::Result central = ambiente.central.executa(sqlComparacaoNCM());
        const db::Result terminal = ambiente.terminal.executa(sqlComparacaoNCM());
        if (central.texto(0, 0) == terminal.texto(0, 0) && central.texto(0, 1) == terminal.texto(0, 1)) return;
        db::Transacao unidade(ambiente.terminal);
        for (const QString& comando : tabela.esvaziamento) ambiente.terminal.executa(comando);
        CopiaTabela(ambiente, tabela.tabela, tabela.sqlCentral);
        unidade.confirma();
    } catch (const ErroLog&) {
        throw;
    } catch (const std::exception& erro) {
        ambiente.log.GravaLog(tabela.nomeLog, mensagemDe(erro));
        ambiente.registraErro(tabela.tabela, mensagemDe(erro));
    }
}

} // namespace qv
