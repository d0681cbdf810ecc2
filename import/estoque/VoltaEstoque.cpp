/*
 * Reverses an item's stock posting in a transaction on the stock connection that is run again when
 * refused for concurrency, and cancels the item's lots. The item's flags are read first in one
 * batch. Then the credit goes to the origin product, to the production record's components, or to
 * the product itself, and the item's marks and lot list are queued and read. Lot cancellations run
 * as direct statements on the same connection before the final confirm, so any raise inside the
 * lambda ends the attempt unconfirmed.
 */
#include "import/estoque/VoltaEstoque.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/PassoImportacao.h"
#include "import/TentativaEmLote.h"
#include "import/estoque/ConfiguracaoEstoque.h"
#include "import/estoque/MovimentoEstoque.h"
#include "platform/Erro.h"

namespace qv {

namespace {

const QString kQTestaAlterouEstoque =
    QStringLiteral("select naoalteraestoque from produtovenda where sequencia =:sequencia");
const QString kQTestaBaixouEstoque =
    QStringLiteral("select pv.baixouestoque from produtovenda pv where pv.sequencia =:sequencia");
const QString kQGetEstoqueSecundario =
    QStringLiteral("select estoquesecundario from produtovenda where sequencia = :sequencia");
const QString kTabProducaoProduto =
    QStringLiteral("select * from producaoproduto where codproducao =:codproducao");
const QString kQDeletaProdutoProducao =
    QStringLiteral("delete from producaoproduto where codproducao =:codproducao");
const QString kQDeletaProducao =
    QStringLiteral("delete from producao where codproducao =:codproducao");
const QString kQApagaCodproducaoProdutovenda =
    QStringLiteral("update produtovenda set codproducao =null where sequencia=:sequencia");
const QString kQMarcaVoltouEstoque =
    QStringLiteral("update produtovenda set voltouestoque = true where sequencia =:sequencia");
const QString kQListaLoteProdutoVenda = QStringLiteral(
    "SELECT codloteprodutovendanf FROM loteprodutovendanf where sequenciaprodutovenda=:sequencia");
const QString kTabLoteProdutovenda =
    QStringLiteral("SELECT lpv.codloteprodutovendanf, lpv.sequenciaprodutovenda, lpv.codproduto, "
                   "lpv.codloteproduto, lpv.qlote, "
                   "lpv.codvenda, lpv.cancelado, lpv.voltouestoque, lpv.codpedidovenda FROM "
                   "loteprodutovendanf lpv where "
                   "lpv.codloteprodutovendanf=:codloteprodutovendanf");
const QString kQVoltaQTDLote =
    QStringLiteral("update loteproduto set quantidadelote = quantidadelote +:quantidade where "
                   "codloteproduto=:codloteproduto");

// Reads a boolean from the first cell of a queued statement. A position of -1 or an empty result
// counts as false; for example, `naoAltera` is -1 outside a restaurant.
bool liga(const std::vector<db::Result>& r, int posicao) {
    return posicao >= 0 && r.at(size_t(posicao)).linhas() > 0 &&
           r.at(size_t(posicao)).valor(0, 0).toBool();
}

// The production record's components credited back, then the record deleted.
void desfazProducao(MovimentoEstoque& m, long long codproducao) {
    const db::Params producao{{QStringLiteral("codproducao"), codproducao}};
    TransacaoEmLote& t = m.transacao();
    // The production rows decide what to lock and credit, so this send reads them before any
    // credit is queued.
    const int linhas = t.adiciona(kTabProducaoProduto, producao);
    const std::vector<db::Result> lido = t.envia();
    const db::Result& componentes = lido.at(size_t(linhas));
    std::vector<long long> produtos;
    for (int i = 0; i < componentes.linhas(); ++i)
        produtos.push_back(componentes.valor(i, QStringLiteral("codprodutoproducao")).toLongLong());
    // Locks are queued before the credits, in key order.
    travaProdutos(t, std::move(produtos));
    for (int i = 0; i < componentes.linhas(); ++i)
        m.credita(componentes.valor(i, QStringLiteral("codprodutoproducao")).toLongLong(),
                  componentes.valor(i, QStringLiteral("quantidadetot")).toDouble(),
                  componentes.valor(i, QStringLiteral("estoquesecundario")).toBool());
    // The component rows are deleted before the producao row they belong to.
    t.adiciona(kQDeletaProdutoProducao, producao);
    t.adiciona(kQDeletaProducao, producao);
}

} // namespace

void VoltaEstoque(const AmbienteImportacao& ambiente, long long s, long long p, long long c,
                  long long o, double qo, double n) {
    // Each attempt builds a fresh transaction and MovimentoEstoque, so nothing queued by a refused
    // run is carried into the next.
    repeteSeConcorrente(ambiente.estoque, ambiente.lidos.transacoesRepetidas, [&] {
        TransacaoEmLote transacao(ambiente.estoque);
        MovimentoEstoque m(transacao, s);
        // Stays false without an item, so an operation without `sequencia` credits the main stock.
        bool secundario = false;
        if (m.temItem()) {
            const ConfiguracaoEstoque& configuracao = ambiente.configuracaoEstoque();
            const bool restaurante =
                configuracao.utilizarbaixaestoquerestaurante && configuracao.restaurante;
            // Queued only in a restaurant; elsewhere the -1 makes `liga` false and this check lets
            // the item through.
            const int naoAltera = restaurante ? m.doItem(kQTestaAlterouEstoque) : -1;
            const int estoqueSecundario = m.doItem(kQGetEstoqueSecundario);
            const int baixou = m.doItem(kQTestaBaixouEstoque);
            // The flags come back in one round trip, before anything is credited.
            const std::vector<db::Result> item = m.transacao().envia();
            // Leaving here skips the confirm; only the flag reads had been queued.
            if (liga(item, naoAltera)) return;
            secundario = liga(item, estoqueSecundario);
            // An item debited from a secondary stock alone has baixouestoque
            // false, and its stock is due back all the same.
            if (!liga(item, baixou) && !secundario) return;
        }
        // The origin wins over production and product. With o 12 and qo 1.5, product 12 gets 1.5
        // back and p is untouched.
        if (o > 0) {
            m.credita(o, qo, secundario);
        } else if (c > 0) {
            // The production's credits and deletes are queued first, then the item's link to the
            // production is cleared.
            desfazProducao(m, c);
            m.doItem(kQApagaCodproducaoProdutovenda);
        } else {
            // With no origin and no production, the product itself gets n back.
            m.credita(p, n, secundario);
        }
        if (m.temItem()) {
            m.doItem(kQMarcaVoltouEstoque);
            // Sent along with the credits and the voltouestoque mark, so the lots are listed
            // inside the same transaction.
            const int posicao = m.doItem(kQListaLoteProdutoVenda);
            const std::vector<db::Result> lido = m.transacao().envia();
            const db::Result& lotes = lido.at(size_t(posicao));
            // Each lot is cancelled after the batch was sent and before the confirm; a raise here
            // skips the confirm.
            for (int i = 0; i < lotes.linhas(); ++i)
                CancelaLoteProdutoVenda(ambiente, lotes.valor(i, 0).toLongLong());
        }
        // Reached only when every step succeeded; it commits the credits, marks and lot changes
        // together.
        m.transacao().confirma();
    });
}

void CancelaLoteProdutoVenda(const AmbienteImportacao& ambiente, long long codloteprodutovendanf) {
    db::Connection& c = ambiente.estoque;
    try {
        const db::Result lote =
            c.executa(kTabLoteProdutovenda,
                      {{QStringLiteral("codloteprodutovendanf"), codloteprodutovendanf}});
        // A lot row that is no longer there is skipped without error.
        if (lote.linhas() == 0) return;
        // The editor starts from the row just read. `cancelado` and `voltouestoque` are set on it
        // and written by `aplica`, after the lot's quantity is credited.
        db::RowEditor alvo(c, QStringLiteral("loteprodutovendanf"));
        alvo.edita(lote);
        alvo.define(QStringLiteral("cancelado"), true);
        // `qlote` goes back to the loteproduto row named in the lot, with both values passed as
        // read.
        c.executa(
            kQVoltaQTDLote,
            {{QStringLiteral("quantidade"), lote.valor(0, QStringLiteral("qlote"))},
             {QStringLiteral("codloteproduto"), lote.valor(0, QStringLiteral("codloteproduto"))}});
        alvo.define(QStringLiteral("voltouestoque"), true);
        alvo.aplica();
    } catch (const db::DbError& erro) {
        // Refused for another writer, the whole reversal runs again.
        if (!recusaPorConcorrencia(erro))
            registraImportacao(ambiente, QStringLiteral("CancelaLoteProdutoVenda"),
                               mensagemDe(erro));
        // Rethrown either way, so the whole reversal fails instead of confirming a part.
        throw;
    } catch (const std::exception& erro) {
        // Any failure outside the database errors is logged and then propagates.
        registraImportacao(ambiente, QStringLiteral("CancelaLoteProdutoVenda"), mensagemDe(erro));
        throw;
    }
}

} // namespace qv
