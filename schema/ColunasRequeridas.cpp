/*
 * Expands a compile-time table of table names, each paired with all its columns in one
 * blank-separated literal, into one flat list of "tabela.coluna" strings. The array is the only
 * data; colunasRequeridas walks it in array order and, within each entry, in the order the column
 * words are written. The resulting order is what ConfereEsquema uses when it reports the first
 * missing columns.
 */
#include "schema/ColunasRequeridas.h"

namespace qv {

namespace {

// One table's entry: the name and its required columns packed into plain literals, so the whole
// catalogue stays a constexpr array and nothing is allocated until colunasRequeridas runs.
struct Tabela {
    const char* nome;
    // Exactly one blank between names and none at either end: QString::split keeps empty parts by
    // default, so a doubled or trailing blank would add an entry such as "caixa." with an empty
    // column name.
    const char* colunas; // separated by one blank
};

// Central and terminal databases alike, change logs included. Tables in
// name order, columns in name order within each.
constexpr Tabela kTabelas[] = {
    {"aliquotaecf", "codaliquotaecf"},
    {"alteracaoquantidade", "codproduto"},
    {"caixa",
     "atualizarcontigencia codcaixa codfuncionarioaberturadia codmodeloserie "
     "codmovimentoacumulado codvenda datadiaaberto datahoraentradacontigencia "
     "datahoraexportacao datahoraimportacao diaaberto emcontigencia ip largura_codigo "
     "largura_descricao largura_item largura_quantidade largura_total largura_un "
     "largura_unitario modeloimpressoragaveta negritofontelistaprodutos nomedb numerocaixa "
     "operadoraberto pdvoffline portaimpressoragaveta portapinpad qtdemcontigencia status "
     "tamanhofontelistaprodutos ultimaatualizacao versao_aliquotaecf versao_caixa versao_cfop "
     "versao_cliente versao_codigobarra versao_config_scanntech versao_configuracao "
     "versao_configuracao2 versao_configuracaonfce versao_corcaixa versao_emitente "
     "versao_formapagamento versao_funcionario versao_grupo versao_modeloserie "
     "versao_planoconta versao_produto versao_produtoorigemfinal versao_promocao "
     "versao_promocaoproduto versao_promocaoscanntech versao_regimetributario "
     "versao_rt_cclasstrib versao_rt_cst versao_setor"},
    {"cfop", "codcfop"},
    {"cheque",
     "codcheque codpgtocontasareceber codpgtomovimentoecf codvenda pdv_codcaixa pdv_codigo"},
    {"cliente", "bairro cep cnpjcpf codcidade codcliente complemento controle inativo limite "
                "limitecalculado logradouro numero razaosocialnome telefone verificalimitepdv"},
    {"codigobarra", "codcodigobarra codproduto"},
    {"config_scanntech", "id"},
    {"configuracao",
     "alertaquantidademaxima codconfiguracao estoquenegativo prodbaixardireto restaurante "
     "utilizabaixaautomaticacomposicao utilizarbaixaestoquerestaurante versaobanco"},
    {"configuracao2",
     "ativaregrasreforma ativourtautomatico codconfiguracao naoexibir_usuario_inativo "
     "pdvbaixaestoquesomenteaofinalizarvenda tef_codigoloja tef_ip temposincronismopdv"},
    {"configuracaocorcaixa", "codconfiguracaocorcaixa"},
    {"configuracaonfce", "codconfiguracao"},
    {"contasareceber",
     "codcliente codcontasareceber codmovimentoacumulado codpgtomovimentoecf codvenda "
     "datarecebimento documento pdv_codcaixa pdv_codigo valor valorrecebido"},
    {"cupomdetroca", "codpgtomovimentoecf status"},
    {"emitente", "codemitente"},
    {"formapagamento", "codformapagamento"},
    {"funcionario", "administrador codfuncionario inativo nome senha"},
    {"grupo", "codgrupo"},
    {"livrocaixa",
     "codcheque codcontasareceber codlivrocaixa codlivrocaixaestornado codlivrocaixaestorno "
     "codoperadordecaixa codpgtomovimentoecf pdv_codcaixa pdv_codigo"},
    {"logst",
     "baseurl codcaixafechamento codigoresposta codmovimentoacumulado codvenda datafechamento "
     "datahorasolicitacao id pdv_codcaixa pdv_codigo resource resposta tempogasto tipo"},
    {"loteproduto", "codloteproduto quantidadelote"},
    {"loteprodutovendanf",
     "cancelado codloteproduto codloteprodutovendanf codpedidovenda codproduto codvenda qlote "
     "sequenciaprodutovenda voltouestoque"},
    {"modeloserie", "codmodeloserie modelo numeroinicionf"},
    {"movimentoacumulado", "codcaixa codfuncionario codmovimentoacumulado datafinal datainicial "
                           "exportado pdv_codcaixa pdv_codigo saldofinal "
                           "scanntech_enviado supervisor"},
    {"ncm", "aliquotaprev cest codatividade codncm codreceita descricao ncm"},
    {"nfce", "codnfce codvenda pdv_codcaixa pdv_codigo status"},
    {"offline_aliquotaecf", "codigo deletado id"},
    {"offline_caixa", "codigo deletado id"},
    {"offline_cfop", "codigo deletado id"},
    {"offline_cliente", "codigo deletado id"},
    {"offline_codigobarra", "codigo deletado id"},
    {"offline_config_scanntech", "codigo deletado id"},
    {"offline_configuracao", "codigo deletado id"},
    {"offline_configuracao2", "codigo deletado id"},
    {"offline_configuracaonfce", "codigo deletado id"},
    {"offline_corcaixa", "codigo deletado id"},
    {"offline_emitente", "codigo deletado id"},
    {"offline_formapagamento", "codigo deletado id"},
    {"offline_funcionario", "codigo deletado id"},
    {"offline_grupo", "codigo deletado id"},
    {"offline_modeloserie", "codigo deletado id"},
    {"offline_planoconta", "codigo deletado id"},
    {"offline_produto", "codigo datahorainsercao deletado id quantidade quantidadeanterior"},
    {"offline_produtoorigemfinal", "codigo deletado id"},
    {"offline_promocao", "codigo deletado id"},
    {"offline_promocaoproduto", "codigo deletado id"},
    {"offline_promocaoscanntech", "codigo deletado id"},
    {"offline_regimetributario", "codigo deletado id"},
    {"offline_rt_cclasstrib", "codigo deletado id"},
    {"offline_rt_cst", "codigo deletado id"},
    {"offline_setor", "codigo deletado id"},
    {"operacaoadm", "codoperacaoadm codusuario dataoperacao formulario tipooperacao"},
    {"operadordecaixa",
     "codcaixa codformapagamento codfuncionario codfuncionarioliberacao codimpressorafiscais "
     "codmovimentoacumulado codoperadordecaixa codvenda datahoraaberutra datahorafechamento "
     "exportado fechamento gerado marcador motivo offline pdv_codcaixa pdv_codigo tipo "
     "valoroperacao verificado"},
    {"pgtomovimentoecf",
     "cancelado codformapagamento codmovimentoacumulado codmovimentoecf codpgtomovimentoecf "
     "codvenda datahora pdv_codcaixa pdv_codigo"},
    {"planoconta", "codplanoconta"},
    {"producao", "codproducao codprodutogerado codvenda data qtdproducao status"},
    {"producaoproduto",
     "codproducao codprodutoproducao estoquesecundario quantidadetot quantidadeunt"},
    {"produto",
     "aliquotadiferenciadacofins aliquotadiferenciadapis aliquotaicms aliquotaporunidadecofisn "
     "aliquotaporunidadepis cclasstrib_nfce cclasstrib_nfe classe codalternativoa "
     "codalternativob codalternativoc codcfop codgrupo codigoanp codproduto csosn cst "
     "cstcofins cstpis cti descanp descricao inativo modalidadest ncm origem "
     "percentualgasnatual percentualgastnaturalimportado percentualglpderivadopetroleo "
     "permitivendernegativo preco precominimo precorevenda precorevista quantidade "
     "quantidadeestoquesecundario quantidademaxima reducaoicms "
     "registraritenscompostoindividualmente tipo unidademedida unidademedidatrib "
     "valorpartilhaglp venderestoquesecundario"},
    {"produtoorigemfinal", "codprodutofinal codprodutoorigem id quantidade tipo"},
    {"produtovenda",
     "baixouestoque codbaixar codbaixarnoestoque codproducao codproduto codprodutovenda "
     "codvenda estoquesecundario naoalteraestoque pdv_codcaixa pdv_codigo quantidade "
     "quantidadebaixar "
     "quantidadeproduto sequencia tipoproduto voltouestoque"},
    {"promocao", "codpromocao"},
    {"promocaoproduto", "codproduto codpromocao id"},
    {"promocaoscanntech", "id"},
    {"regimetributario", "codregime"},
    {"rt_cclasstrib",
     "anexo cclasstrib cst descricaoclasstrib fimvigencia id indbpe indbpeta indbpetm "
     "indcredpresoper indcte indcteos inddere indestornocred indnf3e indnfabi indnfag indnfce "
     "indnfcom indnfe indnfgas indnfse indnfsvia indtribregular iniciovigencia link "
     "monofasiadiferimento monofasiapadrao monofasiaretidaant monofasiasujeitaretencao predcbs "
     "predibs publicacao tipoaliquota"},
    {"rt_cst", "cst descricaocst fimvigencia id indajustecompet indcredpresibszfm inddif indibscbs "
               "indibscbsmono indredaliq indredbc indtransfcred iniciovigencia publicacao"},
    {"setor", "codsetor"},
    {"venda", "codcaixa codcliente codmodeloserie codmovimentoacumulado codvenda codvendaorigem "
              "dashboard_uuid exportado numeronf obscomandos origem_pdv_pedido pdv_codcaixa "
              "pdv_codigo sincronizado vbcirrf"},
    {"xmlvenda", "codvenda codxmlvenda data pdv_codcaixa pdv_codigo"},
};

} // namespace

// Builds the list afresh on every call; no duplicates are removed, so the list has one entry per
// column word across all entries of kTabelas.
QStringList colunasRequeridas() {
    QStringList lista;
    for (const Tabela& t : kTabelas) {
        // The prefix is built once per table, for example "cfop." for the entry {"cfop",
        // "codcfop"}, and then joined to each column word.
        const QString tabela = QString::fromLatin1(t.nome) + QLatin1Char('.');
        // Latin-1 conversion is enough for these ASCII names. Each blank-separated word becomes
        // one entry: {"codigobarra", "codcodigobarra codproduto"} adds
        // "codigobarra.codcodigobarra" and then "codigobarra.codproduto".
        for (const QString& coluna : QString::fromLatin1(t.colunas).split(QLatin1Char(' ')))
            lista << tabela + coluna;
    }
    // An entry with an empty column string would still add one item, the bare "tabela." prefix,
    // because splitting an empty string yields one empty part.
    return lista;
}

} // namespace qv
