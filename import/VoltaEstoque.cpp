/*
 * Gives back, on the stock connection, the stock that a sale item took. It credits a product's
 * main or secondary column, or undoes a production record by crediting its components and deleting
 * it. It then marks the item as returned and cancels each of its lot rows, crediting each lot's
 * quantity. VoltaEstoque holds all of it in one transaction. CancelaLoteProdutoVenda writes
 * through the same connection, so when called from there its changes join that transaction.
 */
#include "import/VoltaEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "db/Transacao.h"
#include "export/FalhasExportacao.h"
#include "import/AmbienteImportacao.h"
#include "import/ConfiguracaoEstoque.h"
#include "import/PassoImportacao.h"
#include "logs/LogArquivo.h"

namespace qv {

namespace {

const QString kQTestaAlterouEstoque =
    QStringLiteral("select naoalteraestoque from produtovenda where sequencia =:sequencia");
const QString kQTestaBaixouEstoque =
    QStringLiteral("select pv.baixouestoque from produtovenda pv where pv.sequencia =:sequencia");
const QString kQGetEstoqueSecundario =
    QStringLiteral("select estoquesecundario from produtovenda where sequencia = :sequencia");
const QString kQVoltaEstoque =
    QStringLiteral("update produto set quantidade=quantidade+:quantidade where codproduto=:codproduto");
const QString kQVoltaEstoqueSecundario = QStringLiteral(
    "update produto set quantidadeestoquesecundario=quantidadeestoquesecundario+:quantidade where "
    "codproduto=:codproduto");
const QString kTabProducaoProduto = QStringLiteral("select * from producaoproduto where codproducao =:codproducao");
const QString kQDeletaProdutoProducao = QStringLiteral("delete from producaoproduto where codproducao =:codproducao");
const QString kQDeletaProducao = QStringLiteral("delete from producao where codproducao =:codproducao");
const QString kQApagaCodproducaoProdutovenda =
    QStringLiteral("update produtovenda set codproducao =null where sequencia=:sequencia");
const QString kQMarcaVoltouEstoque =
    QStringLiteral("update produtovenda set voltouestoque = true where sequencia =:sequencia");
const QString kQListaLoteProdutoVenda =
    QStringLiteral("SELECT codloteprodutovendanf FROM loteprodutovendanf where sequenciaprodutovenda=:sequencia");
const QString kTabLoteProdutovenda = QStringLiteral(
    "SELECT lpv.codloteprodutovendanf, lpv.sequenciaprodutovenda, lpv.codproduto, lpv.codloteproduto, lpv.qlote, "
    "lpv.codvenda, lpv.cancelado, lpv.voltouestoque, lpv.codpedidovenda FROM loteprodutovendanf lpv where "
    "lpv.codloteprodutovendanf=:codloteprodutovendanf");
const QString kQVoltaQTDLote = QStringLiteral(
    "update loteproduto set quantidadelote = quantidadelote +:quantidade where codloteproduto=:codloteproduto");

// False both when no row matches and when the column reads false or NULL.
bool leFlag(db::Connection& c, const QString& sql, long long sequencia) {
    const db::Result r = c.executa(sql, {{QStringLiteral("sequencia"), sequencia}});
    return r.linhas() > 0 && r.valor(0, 0).toBool();
}

void credita(db::Connection& c, long long codproduto, double quantidade, bool secundario) {
    c.executa(secundario ? kQVoltaEstoqueSecundario : kQVoltaEstoque,
              {{QStringLiteral("quantidade"), quantidade}, {QStringLiteral("codproduto"), codproduto}});
}

// Each component row is credited by its quantidadetot, into the column its estoquesecundario
// picks. Then the component rows are deleted, and after them the production row.
void desfazProducao(db::Connection& c, long long codproducao) {
    const db::Params producao{{QStringLiteral("codproducao"), codproducao}};
    const db::Result componentes = c.executa(kTabProducaoProduto, producao);
    for (int i = 0; i < componentes.linhas(); ++i)
        credita(c, componentes.valor(i, QStringLiteral("codprodutoproducao")).toLongLong(),
                componentes.valor(i, QStringLiteral("quantidadetot")).toDouble(),
                componentes.valor(i, QStringLiteral("estoquesecundario")).toBool());
    c.executa(kQDeletaProdutoProducao, producao);
    c.executa(kQDeletaProducao, producao);
}

} // namespace

// s is matched against produtovenda.sequencia. When s is 0 or less, no item flag is read or
// written and secundario stays false.
void VoltaEstoque(const AmbienteImportacao& ambiente, long long s, long long p, long long c, long long o, double qo,
                  double n) {
    db::Connection& conexao = ambiente.estoque;
    db::Transacao transacao(conexao);
    bool secundario = false;
    // Only reads happen before the returns below, so leaving there writes nothing.
    if (s > 0) {
        const ConfiguracaoEstoque& configuracao = ambiente.configuracaoEstoque();
        // With both restaurant settings on, an item whose naoalteraestoque is true gets nothing
        // back.
        if (configuracao.utilizarbaixaestoquerestaurante && configuracao.restaurante &&
            leFlag(conexao, kQTestaAlterouEstoque, s))
            return;
        secundario = leFlag(conexao, kQGetEstoqueSecundario, s);
        // An item debited from a secondary stock alone has baixouestoque
        // false, and its stock is due back all the same.
        if (!leFlag(conexao, kQTestaBaixouEstoque, s) && !secundario) return;
    }
    // The first positive value of o, then c, decides: o credits qo to product o, c undoes that
    // production, and otherwise p gets n. For example, o = 0 and c = 12 ignore p and n.
    if (o > 0) {
        credita(conexao, o, qo, secundario);
    } else if (c > 0) {
        desfazProducao(conexao, c);
        // Clears the item's link to the production just deleted.
        if (s > 0) conexao.executa(kQApagaCodproducaoProdutovenda, {{QStringLiteral("sequencia"), s}});
    } else {
        credita(conexao, p, n, secundario);
    }
    if (s > 0) {
        conexao.executa(kQMarcaVoltouEstoque, {{QStringLiteral("sequencia"), s}});
        const db::Result lotes = conexao.executa(kQListaLoteProdutoVenda, {{QStringLiteral("sequencia"), s}});
        // Each lot listed for the item is cancelled and its qlote credited back to its
        // loteproduto, inside this transaction.
        for (int i = 0; i < lotes.linhas(); ++i) CancelaLoteProdutoVenda(ambiente, lotes.valor(i, 0).toLongLong());
    }
    transacao.confirma();
}

// Marks the lot row as cancelled and voltouestoque. Both flags are written in the single aplica
// call, after the loteproduto credit.
void CancelaLoteProdutoVenda(const AmbienteImportacao& ambiente, long long codloteprodutovendanf) {
    db::Connection& c = ambiente.estoque;
    try {
        const db::Result lote =
            c.executa(kTabLoteProdutovenda, {{QStringLiteral("codloteprodutovendanf"), codloteprodutovendanf}});
        // An unknown key does nothing and raises nothing.
        if (lote.linhas() == 0) return;
        db::RowEditor alvo(c, QStringLiteral("loteprodutovendanf"));
        alvo.edita(lote);
        alvo.define(QStringLiteral("cancelado"), true);
        c.executa(kQVoltaQTDLote, {{QStringLiteral("quantidade"), lote.valor(0, QStringLiteral("qlote"))},
                                   {QStringLiteral("codloteproduto"), lote.valor(0, QStringLiteral("codloteproduto"))}});
        alvo.define(QStringLiteral("voltouestoque"), true);
        alvo.aplica();
    } catch (const ErroLog&) {
        throw;
    } catch (const std::exception& erro) {
        registraImportacao(ambiente, QStringLiteral("CancelaLoteProdutoVenda"), mensagemDe(erro));
        throw;
    }
}

} // namespace qv
