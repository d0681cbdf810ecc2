/*
 * Reads and writes the terminal's version vector, which is kept in the terminal's own caixa row
 * and selected by the ambiente's codcaixa. Both the load and the save fetch that row with the same
 * query. CarregaVersoes maps each listed column into its slot of the vector through colunasVersao.
 * SalvaVersoes opens the same row in a RowEditor and writes the slots back, together with the
 * local time. Each of them catches db::DbError, logs it and registers it under its own name, and
 * then reports false.
 */
#include "export/VersoesTerminal.h"

#include "db/ClasseTipo.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/AmbienteExportacao.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"
#include "visita/Espera.h"

#include <QDateTime>

namespace qv {

// CarregaVersoes reads each column by name from this result, so every column that colunasVersao
// maps must be listed here.
QString sqlVersoesTerminal() {
    return QStringLiteral("SELECT codcaixa, versao_configuracao, versao_configuracao2, "
                          "versao_configuracaonfce, versao_funcionario, "
                          "versao_modeloserie, versao_caixa, versao_regimetributario, "
                          "versao_emitente, versao_cliente, "
                          "versao_planoconta, versao_formapagamento, versao_cfop, "
                          "versao_aliquotaecf, versao_setor, versao_grupo, "
                          "versao_produto, versao_codigobarra, versao_produtoorigemfinal, "
                          "versao_promocao, versao_promocaoproduto, "
                          "versao_corcaixa, versao_config_scanntech, versao_promocaoscanntech, "
                          "ultimaatualizacao, versao_rt_cst, "
                          "versao_rt_cclasstrib FROM caixa c where c.codcaixa =:codcaixa");
}

namespace {
// Shared by load and save, so both work on the same row for the same codcaixa.
db::Result leLinhaVersoes(const AmbienteExportacao& ambiente) {
    return ambiente.terminal.executa(sqlVersoesTerminal(),
                                     {{QStringLiteral("codcaixa"), ambiente.codcaixa}});
}
} // namespace

bool CarregaVersoes(const AmbienteExportacao& ambiente, VetorVersoes& versoes) {
    try {
        const db::Result linha = leLinhaVersoes(ambiente);
        ambiente.ui.MostraStatus(QStringLiteral("Carregando Versões"));
        // No row for this codcaixa: every slot is set to -1, and the load still counts as a
        // success.
        if (linha.linhas() == 0) {
            versoes.preenche(-1);
            return true;
        }
        // A negative versao has no slot in the vector and is skipped. Any other value is the index
        // of the slot to fill.
        for (const ColunaVersao& c : colunasVersao()) {
            if (c.versao < 0) continue;
            const QString coluna = QString::fromLatin1(c.coluna);
            // NULL reads 0; anything that is no whole number fails the load.
            versoes.valores[size_t(c.versao)] =
                db::lerNaClasse(linha.valor(0, coluna), db::ClasseTipo::Inteiro, coluna)
                    .toLongLong();
        }
        return true;
    } catch (const db::DbError& e) {
        // When a column fails partway through the loop, the slots filled before it already hold
        // new values.
        ambiente.log.GravaLog(QStringLiteral("CarregaVersoes"), e.mensagem());
        ambiente.registraErro(QStringLiteral("CarregaVersoes"), e.mensagem());
        return false;
    }
}

bool SalvaVersoes(const AmbienteExportacao& ambiente, const VetorVersoes& versoes, int esperaMs) {
    ambiente.ui.MostraStatus(QStringLiteral("Salvando Versões"));
    espera(ambiente.ui, esperaMs);
    try {
        // The row is read again so the editor changes the existing record keyed by codcaixa. A
        // missing row returns false without logging anything.
        const db::Result linha = leLinhaVersoes(ambiente);
        if (linha.linhas() == 0) return false;
        db::RowEditor caixa(ambiente.terminal, QStringLiteral("caixa"),
                            {QStringLiteral("codcaixa")});
        caixa.edita(linha);
        // Skips the same negative indexes as the load, so the two stay symmetric.
        for (const ColunaVersao& c : colunasVersao())
            if (c.versao >= 0)
                caixa.define(QLatin1String(c.coluna), versoes.valores[size_t(c.versao)]);
        caixa.define(QStringLiteral("ultimaatualizacao"), QDateTime::currentDateTime());
        // A DbError raised while applying goes to the catch, and the second wait is then not run.
        caixa.aplica();
    } catch (const db::DbError& e) {
        ambiente.log.GravaLog(QStringLiteral("SalvaVersoes"), e.mensagem());
        ambiente.registraErro(QStringLiteral("SalvaVersoes"), e.mensagem());
        return false;
    }
    // The second wait runs only after a successful write.
    espera(ambiente.ui, esperaMs);
    return true;
}

} // namespace qv
