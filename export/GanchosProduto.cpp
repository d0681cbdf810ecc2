/*
 * Holds the product and promotion hooks. They remove a row's dependent terminal rows before the
 * row itself is deleted, and they reset the promotion items' version after a promotion reload has
 * emptied those items.
 */
#include "export/GanchosProduto.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "export/EstadoExportacao.h"
#include "export/ScriptTerminal.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"

namespace qv {

bool ApagarVinculadosProduto(EstadoExportacao& estado, long long codproduto) {
    // Every statement binds the same :codproduto parameter; produtoorigemfinal is cleared on both
    // its origin and its final side.
    static const QStringList kComandos{
        QStringLiteral("delete from produtoorigemfinal where codprodutoorigem = :codproduto;"),
        QStringLiteral("delete from produtoorigemfinal where codprodutofinal  = :codproduto;"),
        QStringLiteral("delete from alteracaoquantidade where codproduto      = :codproduto;"),
        QStringLiteral("delete from codigobarra where codproduto              = :codproduto;"),
        QStringLiteral("delete from promocaoproduto where codproduto          = :codproduto;"),
    };
    AmbienteExportacao& ambiente = estado.ambiente;
    ambiente.ui.MostraStatus(QStringLiteral("Apagando Vínculos Produtos"));
    try {
        // True only when executaScriptTerminal returns zero.
        return executaScriptTerminal(ambiente, kComandos,
                                     {{QStringLiteral("codproduto"), codproduto}},
                                     QStringLiteral("ApagarVinculadosProduto")) == 0;
    } catch (const db::DbError& e) {
        ambiente.log.GravaLog(QStringLiteral("ApagarVinculadosProduto"), e.mensagem());
        return false;
    }
}

bool apagaItensPromocao(EstadoExportacao& estado, long long codpromocao) {
    // Errors are not caught here, so they reach the caller as the entry's failure.
    estado.ambiente.terminal.executa(
        QStringLiteral("delete from promocaoproduto where codpromocao=:codpromocao"),
        {{QStringLiteral("codpromocao"), codpromocao}});
    return true;
}

void reiniciaVersaoItensPromocao(EstadoExportacao& estado) {
    // The held version -1 makes exportaTabela choose a full reload. The same -1 is stored in the
    // terminal's caixa row, so it holds even if the held versions are never saved.
    estado.versoes[Versao::PromocaoProduto] = -1;
    estado.ambiente.terminal.executa(
        QStringLiteral("update caixa set versao_promocaoproduto = -1 where codcaixa = :codcaixa"),
        {{QStringLiteral("codcaixa"), estado.ambiente.codcaixa}});
}

} // namespace qv
