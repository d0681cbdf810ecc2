/*
 * Provides two fixed lists of column names in the form CopiaRegistro takes as exclusoes, so a
 * copied terminal row keeps these columns untouched. Each list is built once, on the first call,
 * as a function-local static, and the same object is returned every time after. Names are
 * lowercase, and MapaCopia matches them case-insensitively.
 */
#include "export/ExclusoesCaixa.h"

namespace qv {

const QStringList& exclusoesCaixa() {
    // Version columns, the last-update time, the item-list column widths and the pinpad port.
    // These are kept as the terminal has them, never taken from the central row.
    static const QStringList kLista{
        QStringLiteral("versao_configuracao"),
        QStringLiteral("versao_configuracao2"),
        QStringLiteral("versao_configuracaonfce"),
        QStringLiteral("versao_funcionario"),
        QStringLiteral("versao_modeloserie"),
        QStringLiteral("versao_caixa"),
        QStringLiteral("versao_regimetributario"),
        QStringLiteral("versao_emitente"),
        QStringLiteral("versao_cliente"),
        QStringLiteral("versao_planoconta"),
        QStringLiteral("versao_formapagamento"),
        QStringLiteral("versao_cfop"),
        QStringLiteral("versao_aliquotaecf"),
        QStringLiteral("versao_setor"),
        QStringLiteral("versao_grupo"),
        QStringLiteral("versao_produto"),
        QStringLiteral("versao_codigobarra"),
        QStringLiteral("versao_produtoorigemfinal"),
        QStringLiteral("ultimaatualizacao"),
        QStringLiteral("largura_item"),
        QStringLiteral("largura_codigo"),
        QStringLiteral("largura_descricao"),
        QStringLiteral("largura_quantidade"),
        QStringLiteral("largura_un"),
        QStringLiteral("largura_unitario"),
        QStringLiteral("largura_total"),
        QStringLiteral("portapinpad"),
        // The central row carries the versions the terminal last saved (for
        // the change-log purge): never theirs to take, even when the
        // terminal's own save does not follow.
        QStringLiteral("versao_promocao"),
        QStringLiteral("versao_promocaoproduto"),
        QStringLiteral("versao_corcaixa"),
        QStringLiteral("versao_config_scanntech"),
        QStringLiteral("versao_promocaoscanntech"),
        QStringLiteral("versao_rt_cst"),
        QStringLiteral("versao_rt_cclasstrib"),
    };
    return kLista;
}

const QStringList& exclusoesCaixaIncremental() {
    // A second list of columns also left out: status, sale code, drawer printer, list font,
    // day-opening and contingency fields and codmovimentoacumulado. Which copies use it is decided
    // by the callers.
    static const QStringList kLista{
        QStringLiteral("status"),
        QStringLiteral("codvenda"),
        QStringLiteral("modeloimpressoragaveta"),
        QStringLiteral("portaimpressoragaveta"),
        QStringLiteral("tamanhofontelistaprodutos"),
        QStringLiteral("negritofontelistaprodutos"),
        QStringLiteral("diaaberto"),
        QStringLiteral("datadiaaberto"),
        QStringLiteral("operadoraberto"),
        QStringLiteral("codfuncionarioaberturadia"),
        QStringLiteral("emcontigencia"),
        QStringLiteral("datahoraentradacontigencia"),
        QStringLiteral("qtdemcontigencia"),
        QStringLiteral("atualizarcontigencia"),
        QStringLiteral("codmovimentoacumulado"),
    };
    return kLista;
}

} // namespace qv
