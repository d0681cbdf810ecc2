/*
 * Seeds a terminal's database from the central one, table by table, inside one transaction on the
 * terminal. Each table is copied by a select on the central side. caixa is limited to this
 * register, and produto to the columns the terminal has. A table that already holds any row is
 * skipped whole, so a rerun fills only tables that are still empty and never tops up a partly
 * filled one. The return value is the sum of what each copy reports.
 */
#include "sample/VendasCopiaCadastros.h"

#include "sample/Apoio.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"
#include "db/Identificador.h"
#include "db/Result.h"
#include "db/Transacao.h"

#include <QString>
#include <utility>
#include <vector>

namespace qv::sample::vendas {

long long copiaCadastros(db::Connection& central, db::Connection& terminal, qint64 codcaixa) {
    // The product columns the synchronisation sends to a terminal; the
    // terminal knows nothing of the others (secondary stock, cost).
    static const char* const kProduto =
        "select codproduto, codgrupo, descricao, unidademedida, quantidade, preco, cst, cti, ncm, "
        "inativo, tipo, "
        "precorevenda, cstcofins, cstpis, csosn, aliquotaicms, origem, modalidadest, codigoanp, "
        "classe, "
        "codalternativoa, codalternativob, codalternativoc, aliquotadiferenciadapis, "
        "aliquotadiferenciadacofins, "
        "aliquotaporunidadepis, aliquotaporunidadecofisn, precorevista, precominimo, "
        "permitivendernegativo, descanp, "
        "percentualglpderivadopetroleo, percentualgasnatual, percentualgastnaturalimportado, "
        "valorpartilhaglp, "
        "unidademedidatrib, codcfop, registraritenscompostoindividualmente, reducaoicms, "
        "cclasstrib_nfce, "
        "cclasstrib_nfe from produto";
    // Parents before the tables that point at them.
    const std::vector<std::pair<QString, QString>> tabelas = {
        {QStringLiteral("configuracaonfce"), QStringLiteral("select * from configuracaonfce")},
        {QStringLiteral("modeloserie"), QStringLiteral("select * from modeloserie")},
        {QStringLiteral("caixa"),
         QStringLiteral("select * from caixa where codcaixa = %1").arg(codcaixa)},
        {QStringLiteral("regimetributario"), QStringLiteral("select * from regimetributario")},
        {QStringLiteral("emitente"), QStringLiteral("select * from emitente")},
        {QStringLiteral("funcionario"), QStringLiteral("select * from funcionario")},
        {QStringLiteral("cliente"), QStringLiteral("select * from cliente")},
        {QStringLiteral("planoconta"), QStringLiteral("select * from planoconta")},
        {QStringLiteral("formapagamento"), QStringLiteral("select * from formapagamento")},
        {QStringLiteral("cfop"), QStringLiteral("select * from cfop")},
        {QStringLiteral("aliquotaecf"), QStringLiteral("select * from aliquotaecf")},
        {QStringLiteral("setor"), QStringLiteral("select * from setor")},
        {QStringLiteral("grupo"), QStringLiteral("select * from grupo")},
        {QStringLiteral("produto"), QString::fromLatin1(kProduto)},
        {QStringLiteral("codigobarra"), QStringLiteral("select * from codigobarra")},
        {QStringLiteral("produtoorigemfinal"), QStringLiteral("select * from produtoorigemfinal")},
        {QStringLiteral("promocao"), QStringLiteral("select * from promocao")},
        {QStringLiteral("promocaoproduto"), QStringLiteral("select * from promocaoproduto")},
        {QStringLiteral("configuracaocorcaixa"),
         QStringLiteral("select * from configuracaocorcaixa")},
        {QStringLiteral("config_scanntech"), QStringLiteral("select * from config_scanntech")},
        {QStringLiteral("promocaoscanntech"), QStringLiteral("select * from promocaoscanntech")},
    };
    // One transaction spans every table, so parents and children, inserted in the listed order,
    // are confirmed together.
    db::Transacao transacao(terminal);
    long long total = 0;
    for (const auto& [tabela, consulta] : tabelas) {
        // The table name is quoted as an identifier before it goes into the query. The select
        // yields true only when the terminal's table has no rows.
        const db::Result vazia =
            terminal.executa(QStringLiteral("select not exists (select 1 from %1)")
                                 .arg(db::citaIdentificador(tabela)));
        if (!vazia.valor(0, 0).toBool()) continue;
        // Copies the rows of the central query into the terminal table of the same name. Skipped
        // tables add nothing to total.
        total += db::BulkLoader::copiaEntre(central, consulta, terminal, tabela);
    }
    // Reached only when every table was copied without an exception escaping, so the caller gets
    // total only after confirmation.
    transacao.confirma();
    return total;
}

} // namespace qv::sample::vendas
