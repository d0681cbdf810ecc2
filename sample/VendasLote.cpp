/*
 * Flushes a Lote into the database table by table, with one db::BulkLoader load per non-empty
 * list. descarrega fixes the table order and each table's column list. carrega streams the rows
 * and then clears the list, so the same Lote can be refilled and flushed again during a run. Rows
 * are positional, so each value must follow the order of its table's column string here.
 */
#include "sample/VendasLote.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"

#include <QStringList>

namespace qv::sample::vendas {

namespace {

// An empty list opens no loader. The rows are cleared only after finaliza returns, so if the load
// throws, they are still in the list.
void carrega(db::Connection& c, const char* tabela, const QStringList& colunas,
             std::vector<Linha>& linhas) {
    if (linhas.empty()) return;
    db::BulkLoader carga(c, QString::fromLatin1(tabela), colunas);
    for (const Linha& l : linhas)
        carga.adiciona(l);
    carga.finaliza();
    linhas.clear();
}

// Names are split on single spaces, so "a b" gives {"a", "b"}; a doubled space would yield an
// empty column name.
QStringList colunas(const char* lista) {
    return QString::fromLatin1(lista).split(QLatin1Char(' '));
}

} // namespace

// Sessions go first because operations, sales, payments and receivables carry
// codmovimentoacumulado. Sales precede their items, payments and receipts. Payments precede the
// receivables, cheques and cash-book rows that point at codpgtomovimentoecf.
void descarrega(db::Connection& c, Lote& l) {
    carrega(c, "movimentoacumulado",
            colunas("codmovimentoacumulado codcaixa codfuncionario datainicial datafinal "
                    "saldoinicial saldofinal "
                    "supervisor exportado scanntech_enviado"),
            l.sessoes);
    carrega(c, "operadordecaixa",
            colunas("codfuncionario datahoraaberutra datahorafechamento tipo codformapagamento "
                    "motivo valoroperacao "
                    "gerado verificado codcaixa codfuncionarioliberacao offline exportado "
                    "codmovimentoacumulado "
                    "fechamento"),
            l.operacoes);
    carrega(
        c, "venda",
        colunas(
            "codvenda codmodeloserie numeronf codcaixa codcliente codfuncionario datahora status "
            "valorprodutos desconto acrescimo valortotal troco sincronizado codmovimentoacumulado "
            "exportado "
            "dashboard_uuid origem_pdv_pedido vbcirrf"),
        l.vendas);
    carrega(c, "produtovenda",
            colunas("codvenda codprodutovenda codproduto descricao quantidade valorunitario "
                    "desconto valortotal "
                    "cancelado baixouestoque voltouestoque estoquesecundario naoalteraestoque"),
            l.itens);
    carrega(c, "pgtomovimentoecf",
            colunas("codpgtomovimentoecf codvenda codformapagamento codmovimentoacumulado datahora "
                    "valor troco "
                    "cancelado"),
            l.pagamentos);
    carrega(
        c, "contasareceber",
        colunas(
            "codcliente codvenda codpgtomovimentoecf codmovimentoacumulado codplanoconta documento "
            "dataemissao datavencimento valor valorrecebido"),
        l.receber);
    carrega(c, "cheque",
            colunas("codvenda codpgtomovimentoecf codcliente banco agencia conta numerocheque "
                    "datavencimento valor"),
            l.cheques);
    carrega(c, "nfce", colunas("codvenda numero serie chave protocolo status dataemissao"),
            l.nfces);
    carrega(c, "xmlvenda", colunas("codvenda data tipo xml"), l.xmls);
    carrega(c, "livrocaixa", colunas("codpgtomovimentoecf codcaixa datahora historico tipo valor"),
            l.livro);
}

} // namespace qv::sample::vendas
