/*
 * Holds the fixed table that pairs each central change log with its version column in the caixa
 * row and with its slot in VetorVersoes. The array is a function-local static, built on the first
 * call and shared after that. Each slot number is the Versao enumerator cast to int, so the rows
 * need not follow the enum's order. regimetributario carries -1 and has no slot, so readers such
 * as registraVersoesCentrais must skip it before indexing.
 */
#include "export/Versoes.h"

namespace qv {

const std::array<ColunaVersao, 25>& colunasVersao() {
    // std::array takes aggregate initialization: a list with fewer than 25 rows would still
    // compile and leave a row of null pointers and zero, while one extra row would not compile.
    static const std::array<ColunaVersao, 25> kColunas{{
        {"offline_configuracao", "versao_configuracao", int(Versao::Configuracao)},
        {"offline_configuracao2", "versao_configuracao2", int(Versao::Configuracao2)},
        {"offline_configuracaonfce", "versao_configuracaonfce", int(Versao::ConfiguracaoNfce)},
        {"offline_funcionario", "versao_funcionario", int(Versao::Funcionario)},
        {"offline_modeloserie", "versao_modeloserie", int(Versao::ModeloSerie)},
        {"offline_caixa", "versao_caixa", int(Versao::Caixa)},
        {"offline_regimetributario", "versao_regimetributario", -1},
        {"offline_emitente", "versao_emitente", int(Versao::Emitente)},
        {"offline_cliente", "versao_cliente", int(Versao::Cliente)},
        {"offline_planoconta", "versao_planoconta", int(Versao::PlanoConta)},
        {"offline_formapagamento", "versao_formapagamento", int(Versao::FormaPagamento)},
        {"offline_cfop", "versao_cfop", int(Versao::Cfop)},
        {"offline_aliquotaecf", "versao_aliquotaecf", int(Versao::AliquotaEcf)},
        {"offline_setor", "versao_setor", int(Versao::Setor)},
        {"offline_grupo", "versao_grupo", int(Versao::Grupo)},
        {"offline_produto", "versao_produto", int(Versao::Produto)},
        {"offline_codigobarra", "versao_codigobarra", int(Versao::CodigoBarra)},
        {"offline_produtoorigemfinal", "versao_produtoorigemfinal",
         int(Versao::ProdutoOrigemFinal)},
        {"offline_promocao", "versao_promocao", int(Versao::Promocao)},
        {"offline_promocaoproduto", "versao_promocaoproduto", int(Versao::PromocaoProduto)},
        {"offline_corcaixa", "versao_corcaixa", int(Versao::CorCaixa)},
        {"offline_config_scanntech", "versao_config_scanntech", int(Versao::ConfigScanntech)},
        {"offline_promocaoscanntech", "versao_promocaoscanntech", int(Versao::PromocaoScanntech)},
        {"offline_rt_cst", "versao_rt_cst", int(Versao::RtCst)},
        {"offline_rt_cclasstrib", "versao_rt_cclasstrib", int(Versao::RtCclassTrib)},
    }};
    return kColunas;
}

} // namespace qv
