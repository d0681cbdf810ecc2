/*
 * Builds the list of table parameters that the export cycle walks, once for the life of the
 * process, and answers lookups into it. tabela() turns a Base row into a ParametrosTabela whose
 * central source defaults to the whole table. monta() then adds, per table, what that default
 * lacks: emptying statements, a transaction around the reload, hooks, replacement sources, count
 * statements and excluded columns. tabelasExportacao holds monta()'s result in a function-local
 * static that parametrosDe scans, and colunasProdutoExportadas cuts its column list out of the
 * text of the product statement.
 */
#include "export/TabelasExportacao.h"

#include "export/ExclusoesCaixa.h"
#include "export/ExportaNCM.h"
#include "export/GanchosCadastro.h"
#include "export/GanchosProduto.h"

#include <stdexcept>

namespace qv {

namespace {

// The change-log statements read either one entry per key and flag,
// deletions first (this one then orders by code; the others written out below
// keep the database's order within each flag), or every entry in change order.
QString entradasAgrupadas(const char* log) {
    // %1 is the change-log table, and only entries after the bound :id are read. Grouping on
    // codigo and deletado returns each pair once however many times it was logged, so a code
    // changed three times after :id comes back as a single row.
    return QStringLiteral("select codigo, deletado from %1 where id > :id group by 1,2 order by "
                          "deletado desc ,codigo")
        .arg(QLatin1String(log));
}

// The central client source derives limitecalculado as limite minus the sum of the client's
// receivables whose VALORRECEBIDO is still 0.00. The left join with COALESCE keeps clients who owe
// nothing at their full limit; a limit of 1000 with open receivables of 200 and 150 gives 650.
const QString kSqlClienteCentral = QStringLiteral(
    "select c.codcliente, c.cnpjcpf, c.razaosocialnome, c.telefone, c.cep, c.logradouro, c.numero, "
    "c.complemento, c.bairro, c.limite, c.inativo, c.codcidade, c.verificalimitepdv, "
    "c.limite-SUM(COALESCE(CR.VALOR,0)) as limitecalculado from cliente c left join CONTASARECEBER "
    "CR on "
    "cr.codcliente=c.codcliente AND CR.VALORRECEBIDO=0.00 group by c.codcliente, c.cnpjcpf, "
    "c.razaosocialnome, c.telefone, c.cep, c.logradouro, c.numero, c.complemento, c.bairro, "
    "c.limite, "
    "c.inativo, c.codcidade, c.limite, c.verificalimitepdv");

// On the terminal, limitecalculado is a stored column, so this source reads the table alone, with
// no join.
const QString kSqlClienteTerminal = QStringLiteral(
    "select c.codcliente, c.cnpjcpf, c.razaosocialnome, c.telefone, c.cep, c.logradouro, c.numero, "
    "c.complemento, c.bairro, c.limite, c.inativo, c.codcidade, c.limitecalculado, "
    "c.verificalimitepdv "
    "from cliente c");

// The same text serves as both the central and the terminal source for products and is parsed by
// colunasProdutoExportadas. It must therefore keep the leading "SELECT ", an uppercase " FROM "
// after the last column, and plain comma-separated names with no expressions or aliases.
const QString kSqlProduto = QStringLiteral(
    "SELECT codproduto, codgrupo, descricao, unidademedida, quantidade, preco, cst, cti, ncm, "
    "inativo, "
    "tipo, precorevenda, cstcofins, cstpis, csosn, aliquotaicms, origem, modalidadest, codigoanp, "
    "classe, "
    "codalternativoa, codalternativob, codalternativoc, aliquotadiferenciadapis, "
    "aliquotadiferenciadacofins, aliquotaporunidadepis, aliquotaporunidadecofisn, precorevista, "
    "precominimo, permitivendernegativo, descanp, percentualglpderivadopetroleo, "
    "percentualgasnatual, "
    "percentualgastnaturalimportado, valorpartilhaglp, unidademedidatrib, codcfop, "
    "registraritenscompostoindividualmente, reducaoicms, cclasstrib_nfce, cclasstrib_nfe FROM "
    "produto");

// One line of a table's fixed facts. The texts go through QString::fromLatin1, so they must be
// Latin-1, and an empty text leaves the matching field empty.
struct Base {
    const char* nomeLog;
    const char* tabela;
    const char* chave;
    const char* terminal; // terminal row source
    const char* fonte;    // its name
    FormaRecarga recarga;
    FormaExclusao exclusao;
};

// versao is empty only for ncm, which is not versioned; changeLog is empty for tables with no
// incremental statement. Every table starts from "select * from <table>" as its central source,
// which monta() replaces where needed.
ParametrosTabela tabela(const Base& b, const QString& status, std::optional<Versao> versao,
                        const QString& changeLog) {
    ParametrosTabela p;
    p.nomeLog = QString::fromLatin1(b.nomeLog);
    p.status = status;
    p.tabela = QString::fromLatin1(b.tabela);
    p.chave = QString::fromLatin1(b.chave);
    p.sqlCentral = QStringLiteral("select * from ") + p.tabela;
    p.sqlTerminal = QString::fromLatin1(b.terminal);
    p.nomeFonteTerminal = QString::fromLatin1(b.fonte);
    p.sqlChangeLog = changeLog;
    p.recarga = b.recarga;
    p.exclusao = b.exclusao;
    p.versao = versao;
    return p;
}

// The single-row configuration tables are keyed by codconfiguracao and have no change log. Their
// terminal source is the whole table, because copiaLinhaUnica orders it by key and writes onto its
// first row. The Base's empty terminal text is replaced right after, and progress is off since
// there is one row.
ParametrosTabela linhaUnica(const char* nomeLog, const char* tabelaNome, const char* fonte,
                            const QString& status, Versao versao, QStringList exclusoes) {
    const QString sql = QStringLiteral("select * from ") + QLatin1String(tabelaNome);
    ParametrosTabela p = tabela({nomeLog, tabelaNome, "codconfiguracao", "", fonte,
                                 FormaRecarga::LinhaUnica, FormaExclusao::Nenhuma},
                                status, versao, {});
    p.sqlTerminal = sql;
    p.exclusoes = std::move(exclusoes);
    p.semProgresso = true;
    return p;
}

// Moving a table here moves it in the cycle too. The 24 versioned entries each name a different
// Versao, one per enumerator.
std::vector<ParametrosTabela> monta() {
    using F = FormaRecarga;
    using D = FormaExclusao;
    std::vector<ParametrosTabela> t;

    // ncm has no version, status text or change log, and it has its own exporter. Its reload
    // deletes every row and copies the table anew inside one transaction.
    ParametrosTabela ncm = tabela({"ExportaNCM", "ncm", "codncm", "", "", F::Substitui, D::Nenhuma},
                                  {}, std::nullopt, {});
    ncm.esvaziamento = {QStringLiteral("delete from ncm")};
    ncm.recargaEmTransacao = true;
    ncm.exportadorProprio = ExportaNCM;
    t.push_back(ncm);

    // The listed columns go to GravaRegistro as the exclusions for this table's row copy.
    t.push_back(linhaUnica("ExportaConfiguracao", "configuracao", "TabConfiguracao",
                           QStringLiteral("Exportando Configuração"), Versao::Configuracao,
                           {QStringLiteral("versaobanco"), QStringLiteral("codconfiguracao")}));
    t.push_back(linhaUnica("ExportaConfiguracao2", "configuracao2", "TabConfiguracao2",
                           QStringLiteral("Exportando Configuração 2"), Versao::Configuracao2,
                           {QStringLiteral("codconfiguracao"), QStringLiteral("tef_codigoloja"),
                            QStringLiteral("tef_ip")}));
    t.push_back(linhaUnica("ExportaConfiguracaoNFce", "configuracaonfce", "TabConfiguracaoNfce",
                           QStringLiteral("Exportando Configuração NFCE"), Versao::ConfiguracaoNfce,
                           {QStringLiteral("codconfiguracao")}));

    ParametrosTabela funcionario =
        tabela({"ExportaFuncionario", "funcionario", "codfuncionario",
                "select * from funcionario where codfuncionario =:codfuncionario", "TabFuncionario",
                F::GravaTodas, D::FalhaDaEntrada},
               QStringLiteral("Exportando Funcionários"), Versao::Funcionario,
               entradasAgrupadas("offline_funcionario"));
    // No esvaziamento is set, so the reload upserts over the existing rows and deletes none.
    funcionario.textoDaFalha = textoFalhaFuncionario;
    t.push_back(funcionario);

    ParametrosTabela modeloSerie =
        tabela({"ExportaModeloSerie", "modeloserie", "codmodeloserie",
                "select * from modeloserie where codmodeloserie =:codmodeloserie", "TabModeloSerie",
                F::EsvaziaEGrava, D::FalhaDaEntrada},
               QStringLiteral("Exportando Modelo / Série"), Versao::ModeloSerie,
               entradasAgrupadas("offline_modeloserie"));
    // EsvaziaEGrava differs from GravaTodas only in having an emptying list: recargaCompleta sends
    // both forms down the same path.
    modeloSerie.esvaziamento = {QStringLiteral("DELETE FROM MODELOSERIE")};
    // Emptied and filled as one: a terminal without its fiscal series issues no receipt.
    modeloSerie.recargaEmTransacao = true;
    modeloSerie.exclusoesIncremental = {QStringLiteral("numeroinicionf")};
    modeloSerie.ajusteIncremental = pisoNumeroInicioNf;
    // The terminal raises it as it issues receipts, also between the read and the write.
    modeloSerie.soSobemIncremental = {QStringLiteral("numeroinicionf")};
    t.push_back(modeloSerie);

    ParametrosTabela caixa = tabela(
        {"ExportaCaixa", "caixa", "codcaixa", "select * from caixa where codcaixa =:codcaixa",
         "TabCaixa", F::CaixaPropria, D::FalhaDaEntrada},
        QStringLiteral("Exportando Caixa"), Versao::Caixa, entradasAgrupadas("offline_caixa"));
    caixa.esvaziamento = {QStringLiteral("DELETE FROM CAIXA")};
    // The own row carries the terminal's versions and settings: never left deleted.
    caixa.recargaEmTransacao = true;
    // Separate column lists are left out on a full reload and on an incremental export.
    caixa.exclusoes = exclusoesCaixa();
    caixa.exclusoesIncremental = exclusoesCaixaIncremental();
    t.push_back(caixa);

    ParametrosTabela emitente = tabela({"ExportaEmitente", "emitente", "codemitente",
                                        "select * from emitente where codemitente=:codemitente",
                                        "TabEmitente", F::GravaTodas, D::FalhaDaEntrada},
                                       QStringLiteral("Exportando Emitente"), Versao::Emitente,
                                       entradasAgrupadas("offline_emitente"));
    emitente.statusSoNaRecarga = true;
    emitente.semProgresso = true;
    t.push_back(emitente);

    // The client reload copies the table when the terminal has none, counted by sqlContagem, and
    // upserts otherwise. Both sources alias the table as c, and the central one joins
    // CONTASARECEBER, which also has codcliente, so the source key is given as c.codcliente.
    ParametrosTabela cliente =
        tabela({"ExportaCliente", "cliente", "codcliente", "", "TabCliente", F::CopiaSeVazia,
                D::FalhaDaEntrada},
               QStringLiteral("Exportando Clientes"), Versao::Cliente,
               QStringLiteral("select codigo, deletado from offline_cliente where id > :id "
                              "group by 1,2 order by 2 desc"));
    cliente.chaveFontes = QStringLiteral("c.codcliente");
    cliente.sqlCentral = kSqlClienteCentral;
    cliente.sqlTerminal = kSqlClienteTerminal;
    cliente.sqlContagem = QStringLiteral("select count(*) as total from cliente");
    cliente.textoDaFalha = textoFalhaCliente;
    t.push_back(cliente);

    t.push_back(
        tabela({"ExportaPlanoConta", "planoconta", "codplanoconta", "select * from planoconta",
                "TabPlanoConta", F::GravaTodas, D::FalhaDaEntrada},
               QStringLiteral("Exportando Plano de Contas"), Versao::PlanoConta,
               QStringLiteral(
                   "select codigo, deletado from offline_planoconta where id > :id group by 1,2 "
                   "order by 2 desc")));
    t.push_back(tabela({"ExportaFormaPagamento", "formapagamento", "codformapagamento",
                        "select * from formapagamento where codformapagamento =:codformapagamento",
                        "TabFormaPagamento", F::GravaTodas, D::FalhaDaEntrada},
                       QStringLiteral("Exportando Formas de Pagamento"), Versao::FormaPagamento,
                       entradasAgrupadas("offline_formapagamento")));

    // The cfop emptying clears ALIQUOTAECF before CFOP. recarregaAliquotas runs as
    // dentroDaRecarga, before confirma, so both tables are emptied and refilled in the one
    // transaction. The change log is read entry by entry in id order, with no grouping.
    ParametrosTabela cfop = tabela(
        {"ExportaCFOP", "cfop", "codcfop", "select * from cfop where codcfop =:codcfop", "TabCFOP",
         F::EsvaziaEGrava, D::FalhaDaEntrada},
        QStringLiteral("Exportando CFOP"), Versao::Cfop,
        QStringLiteral("select codigo , deletado from offline_cfop where id > :id order by id"));
    cfop.esvaziamento = {QStringLiteral("DELETE FROM ALIQUOTAECF"),
                         QStringLiteral("DELETE FROM CFOP")};
    cfop.recargaEmTransacao = true;
    cfop.dentroDaRecarga = recarregaAliquotas;
    t.push_back(cfop);

    ParametrosTabela aliquota =
        tabela({"ExportaAliquotaECF", "aliquotaecf", "codaliquotaecf",
                "select * from aliquotaecf where codaliquotaecf =:codaliquotaecf", "TabAliquotaECF",
                F::EsvaziaEGrava, D::FalhaDaEntrada},
               QStringLiteral("Exportando Alíquotas"), Versao::AliquotaEcf,
               QStringLiteral(
                   "select codigo, deletado from offline_aliquotaecf where id > :id order by id"));
    aliquota.esvaziamento = {QStringLiteral("DELETE FROM ALIQUOTAECF")};
    aliquota.recargaEmTransacao = true;
    t.push_back(aliquota);

    t.push_back(tabela(
        {"ExportaSetor", "setor", "codsetor", "select * from setor where codsetor =:codsetor",
         "TabSetor", F::GravaTodas, D::FalhaDaEntrada},
        QStringLiteral("Exportando Setor"), Versao::Setor,
        QStringLiteral("select codigo , deletado from offline_setor where id > :id order by id")));
    t.push_back(tabela(
        {"ExportaGrupo", "grupo", "codgrupo", "select * from grupo where codgrupo =:codgrupo",
         "TabGrupo", F::GravaTodas, D::FalhaDaEntrada},
        QStringLiteral("Exportando Grupo"), Versao::Grupo,
        QStringLiteral("select codigo , deletado from offline_grupo where id > :id group by 1,2 "
                       "order by 2 desc")));

    // Both sides read only the 41 columns of kSqlProduto. With the count statement, the reload
    // copies the table whole when the terminal has no products and upserts otherwise.
    ParametrosTabela produto =
        tabela({"ExportaProduto", "produto", "codproduto", "", "TabProduto", F::CopiaSeVazia,
                D::RecusaRegistrada},
               QStringLiteral("Exportando Produto"), Versao::Produto,
               QStringLiteral("select codigo , deletado from offline_produto where id > :id "
                              "group by 1,2 order by deletado desc ,codigo"));
    produto.sqlCentral = kSqlProduto;
    produto.sqlTerminal = kSqlProduto;
    produto.sqlContagem = QStringLiteral("select count(*) as total from produto");
    produto.antesDeApagar = ApagarVinculadosProduto;
    t.push_back(produto);

    // codigobarra keeps the default whole-table central source but needs the count statement for
    // its CopiaSeVazia check.
    ParametrosTabela codigoBarra =
        tabela({"ExportaCodigobarra", "codigobarra", "codcodigobarra",
                "select * from codigobarra where codcodigobarra =:codcodigobarra", "TabCodigoBarra",
                F::CopiaSeVazia, D::RecusaRegistrada},
               QStringLiteral("Exportando Códigos de Barras"), Versao::CodigoBarra,
               entradasAgrupadas("offline_codigobarra"));
    codigoBarra.sqlContagem = QStringLiteral("select count(*) as total from codigobarra");
    t.push_back(codigoBarra);

    ParametrosTabela composicao = tabela(
        {"ExportaProdutoOrigemFinal", "produtoorigemfinal", "id",
         "select * from produtoorigemfinal where id=:id", "TabProdutoOrigemFinal", F::CopiaSeVazia,
         D::RecusaRegistrada},
        QStringLiteral("Exportando Produto Origem Final"), Versao::ProdutoOrigemFinal,
        QStringLiteral(
            "select codigo , deletado from offline_produtoorigemfinal where id > :id order by id"));
    composicao.sqlContagem = QStringLiteral("select count(*) as total from produtoorigemfinal");
    t.push_back(composicao);

    // The promotion reload empties promocaoproduto before promocao in one transaction, and
    // reiniciaVersaoItensPromocao runs inside it before confirma.
    ParametrosTabela promocao =
        tabela({"ExportaPromocao", "promocao", "codpromocao", "select * from promocao",
                "TabPromocao", F::EsvaziaEGrava, D::RecusaRegistrada},
               QStringLiteral("Exportando Promoção"), Versao::Promocao,
               QStringLiteral(
                   "select codigo , deletado from offline_promocao where id > :id order by id"));
    promocao.esvaziamento = {QStringLiteral("delete from promocaoproduto;"),
                             QStringLiteral("delete from promocao;")};
    promocao.recargaEmTransacao = true;
    promocao.antesDeApagar = apagaItensPromocao;
    promocao.dentroDaRecarga = reiniciaVersaoItensPromocao;
    t.push_back(promocao);

    t.push_back(tabela(
        {"ExportaPromocaoProduto", "promocaoproduto", "id", "select * from promocaoproduto",
         "TabPromocaoProduto", F::GravaTodas, D::RecusaRegistrada},
        QStringLiteral("Exportando Promoção Produto"), Versao::PromocaoProduto,
        QStringLiteral(
            "select codigo , deletado from offline_promocaoproduto where id > :id order by id")));
    t.push_back(tabela(
        {"ExportaCorCaixa", "configuracaocorcaixa", "codconfiguracaocorcaixa",
         "select * from configuracaocorcaixa", "TabCorCaixa", F::GravaTodas, D::RecusaRegistrada},
        QStringLiteral("Exportando Configuração de Cores"), Versao::CorCaixa,
        QStringLiteral("select codigo , deletado from offline_corcaixa where id > :id group by 1,2 "
                       "order by 2 desc")));
    t.push_back(tabela(
        {"Exportaconfig_scanntech", "config_scanntech", "id", "select * from config_scanntech",
         "TabConfig_scanntech", F::GravaTodas, D::RecusaRegistrada},
        QStringLiteral("Exportando Configuração Scanntech"), Versao::ConfigScanntech,
        QStringLiteral("select codigo , deletado from offline_config_scanntech where id > :id "
                       "group by 1,2 order by 2 desc")));

    ParametrosTabela scanntech = tabela(
        {"Exportapromocaoscanntech", "promocaoscanntech", "id", "select * from Promocaoscanntech",
         "TabPromocaoscanntech", F::GravaTodas, D::RecusaRegistrada},
        QStringLiteral("Exportando Promoção ScannTech"), Versao::PromocaoScanntech,
        QStringLiteral("select codigo , deletado from offline_promocaoscanntech "
                       "where id > :id order by id"));
    // This is the same statement as the default, except for the spelling of the table name.
    scanntech.sqlCentral = QStringLiteral("select * from Promocaoscanntech");
    t.push_back(scanntech);

    // rt_cst and rt_cclasstrib are versioned but have no key, row sources or change log: each
    // reload empties and copies the whole table inside a transaction.
    ParametrosTabela rtCst =
        tabela({"ExportaRT_CST", "rt_cst", "", "", "", F::Substitui, D::Nenhuma},
               QStringLiteral("Exportando RT CST"), Versao::RtCst, {});
    rtCst.esvaziamento = {QStringLiteral("delete from rt_cst;")};
    rtCst.recargaEmTransacao = true;
    t.push_back(rtCst);
    ParametrosTabela rtClass =
        tabela({"ExportaRT_CclassTrib", "rt_cclasstrib", "", "", "", F::Substitui, D::Nenhuma},
               QStringLiteral("Exportando RT Classificação"), Versao::RtCclassTrib, {});
    rtClass.esvaziamento = {QStringLiteral("delete from rt_cclasstrib;")};
    rtClass.recargaEmTransacao = true;
    t.push_back(rtClass);
    return t;
}

} // namespace

const std::vector<ParametrosTabela>& tabelasExportacao() {
    // monta() runs on the first call only. C++ makes that initialization happen once even with
    // concurrent first calls, and every later caller gets the same vector.
    static const std::vector<ParametrosTabela> kTabelas = monta();
    return kTabelas;
}

// A linear scan over 25 entries. ncm's empty versao never equals a Versao, and every enumerator
// has an entry, so the throw only guards against a Versao left out of monta().
const ParametrosTabela& parametrosDe(Versao versao) {
    for (const ParametrosTabela& p : tabelasExportacao())
        if (p.versao == versao) return p;
    throw std::logic_error("tabela versionada sem parâmetros");
}

const QStringList& colunasProdutoExportadas() {
    static const QStringList kColunas = [] {
        // "SELECT " is 7 characters, so mid takes everything from the first column name up to just
        // before " FROM ". Splitting on commas and trimming turns "codproduto, codgrupo,
        // descricao" into codproduto, codgrupo and descricao, giving 41 names in all.
        const QString lista = kSqlProduto.mid(7, kSqlProduto.indexOf(QLatin1String(" FROM ")) - 7);
        QStringList c = lista.split(QLatin1Char(','));
        for (QString& nome : c)
            nome = nome.trimmed();
        return c;
    }();
    return kColunas;
}

} // namespace qv
