/*
 * Carries one terminal sale item to the central produtovenda table and drives its stock effects.
 * prepara upserts the central row and decides whether the central stock is still to be posted.
 * preparaPostagem checks the quantity and records the origin product on the row. grava applies the
 * row, posts it when needed, then reverses any stock the terminal gave back. recebe runs these
 * steps in order for a single item, while enfileiraPostagem lets a caller batch the posting in its
 * own transaction.
 */
#include "import/ItemVenda.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/ExclusoesImportacao.h"
#include "import/TransacaoEmLote.h"
#include "import/estoque/BaixaEstoque.h"
#include "import/estoque/VerificaQuantidade.h"
#include "import/estoque/VoltaEstoque.h"

namespace qv {

namespace {

const ConsultaCentral kTabProdutoVenda{QStringLiteral("produtovenda"), QStringLiteral("pv"),
                                       QStringLiteral("sequencia")};
// Reads the central item again by its key; used by volta after a posting.
const QString kReleItem = QStringLiteral("select * from produtovenda where sequencia = :sequencia");

// The columns of the central item that the stock operations take.
struct ItemCentral {
    long long sequencia = 0;
    long long codproduto = 0;
    long long codproducao = 0;
    long long codbaixar = 0; // NULL reads as 0
    double quantidadeproduto = 0;
    double quantidade = 0;
    bool voltouestoque = false;

    // Accepts any callable that maps a column name to a QVariant, so the same code reads a
    // RowEditor or a Result row.
    template <typename Fonte> static ItemCentral de(Fonte&& valor) {
        ItemCentral i;
        i.sequencia = valor(QStringLiteral("sequencia")).toLongLong();
        i.codproduto = valor(QStringLiteral("codproduto")).toLongLong();
        i.codproducao = valor(QStringLiteral("codproducao")).toLongLong();
        i.codbaixar = valor(QStringLiteral("codbaixar")).toLongLong();
        i.quantidadeproduto = valor(QStringLiteral("quantidadeproduto")).toDouble();
        i.quantidade = valor(QStringLiteral("quantidade")).toDouble();
        i.voltouestoque = valor(QStringLiteral("voltouestoque")).toBool();
        return i;
    }
};

ItemCentral central(db::RowEditor& alvo) {
    return ItemCentral::de([&](const QString& c) { return alvo.valor(c); });
}

} // namespace

ItemVenda::ItemVenda(db::Connection& conexao, const db::Result& itens, int i)
    : linha{itens, i, QStringLiteral("sequencia")}, alvo(conexao, QStringLiteral("produtovenda")) {}

void ItemVenda::prepara(const AmbienteImportacao& ambiente, long long vendaCentral, bool vendaNova,
                        bool avisaColuna) {
    preparaImportado(
        ambiente, alvo, kTabProdutoVenda,
        {{QStringLiteral("codvenda"), vendaCentral},
         {QStringLiteral("codprodutovenda"), linha.valor(QStringLiteral("codprodutovenda"))}},
        linha, GetIgnoraProdutoVemda() << QStringLiteral("estoquesecundario"), vendaNova,
        avisaColuna);
    // codvenda is among the excluded columns, so the central sale key is written here; atribui
    // leaves it alone when it already matches.
    atribui(alvo, QStringLiteral("codvenda"), vendaCentral);
    // An item debited from a secondary stock has only estoquesecundario set;
    // like baixouestoque it is the central posting's flag, never the
    // terminal's, or a delivery would clear it and debit again.
    postar = linha.valor(QStringLiteral("baixouestoque")).toBool() &&
             !alvo.valor(QStringLiteral("baixouestoque")).toBool() &&
             !alvo.valor(QStringLiteral("estoquesecundario")).toBool();
}

void ItemVenda::preparaPostagem(const AmbienteImportacao& ambiente) {
    // The origin-product columns are cleared first, so an item whose check finds no origin product
    // ends with none.
    for (const char* coluna :
         {"codbaixar", "quantidadeproduto", "codbaixarnoestoque", "quantidadebaixar"})
        atribui(alvo, QString::fromLatin1(coluna), QVariant());
    atribui(alvo, QStringLiteral("tipoproduto"), QString(QLatin1String("")));
    // The quantity is taken from the central row as the copy left it.
    const double quantidade = alvo.valor(QStringLiteral("quantidade")).toDouble();
    const VerificacaoQuantidade v = VerificaQuantidade(ambiente, leitura, codproduto(), quantidade);
    // Without a positive origin product the cleared columns stand.
    if (v.produtoOrigem <= 0) return;
    atribui(alvo, QStringLiteral("codbaixar"), v.produtoOrigem);
    // quantidadeproduto holds the origin total, and quantidadebaixar below is that total divided
    // by the item quantity: 6 origin units for a quantity of 3 gives 2.
    atribui(alvo, QStringLiteral("quantidadeproduto"), v.quantidadeOrigem);
    atribui(alvo, QStringLiteral("codbaixarnoestoque"), v.produtoOrigem);
    // Nothing per unit of an item of no units.
    atribui(alvo, QStringLiteral("quantidadebaixar"),
            quantidade != 0 ? QVariant(v.quantidadeOrigem / quantidade) : QVariant());
    atribui(alvo, QStringLiteral("tipoproduto"), QStringLiteral("Produto Baixar"));
}

void ItemVenda::enfileiraPostagem(const AmbienteImportacao& ambiente, TransacaoEmLote& transacao,
                                  long long vendaCentral) {
    // Reads the applied row, so the key and origin columns posted are the ones written.
    const ItemCentral i = central(alvo);
    enfileiraBaixaEstoque(ambiente, transacao, leitura, i.codproduto, i.codbaixar, vendaCentral,
                          i.sequencia, i.quantidadeproduto, i.quantidade);
}

void ItemVenda::posta(const AmbienteImportacao& ambiente, long long vendaCentral) {
    const ItemCentral i = central(alvo);
    BaixaEstoque(ambiente, leitura, i.codproduto, i.codbaixar, vendaCentral, i.sequencia,
                 i.quantidadeproduto, i.quantidade);
}

void ItemVenda::volta(const AmbienteImportacao& ambiente) {
    ItemCentral i = central(alvo);
    // Reverses only when the terminal marks the item as given back and the central row does not,
    // so a repeated delivery returns no stock twice.
    if (!linha.valor(QStringLiteral("voltouestoque")).toBool() || i.voltouestoque) return;
    if (postar) {
        // Read after the posting, so the reversal sees the production record
        // the posting just made.
        const db::Result r =
            ambiente.central.executa(kReleItem, {{QStringLiteral("sequencia"), i.sequencia}});
        i = ItemCentral::de([&](const QString& c) { return r.valor(0, c); });
    }
    VoltaEstoque(ambiente, i.sequencia, i.codproduto, i.codproducao, i.codbaixar,
                 i.quantidadeproduto, i.quantidade);
}

void ItemVenda::grava(const AmbienteImportacao& ambiente, long long vendaCentral) {
    // The row is applied first, so a new item has its central sequencia when the posting reads it.
    aplicaImportado(ambiente, alvo);
    if (postar) posta(ambiente, vendaCentral);
    // volta runs after the posting, as its read of the posted row requires.
    volta(ambiente);
}

void ItemVenda::recebe(const AmbienteImportacao& ambiente, long long vendaCentral, bool vendaNova) {
    // A column that cannot be copied is shown here, since this path has no one-by-one retry.
    prepara(ambiente, vendaCentral, vendaNova, true);
    if (postar) {
        // The stock is read only for an item that will be posted; preparaPostagem works on this
        // reading.
        leitura =
            LeituraEstoque::le(ambiente.estoque, ambiente.configuracaoEstoque(), codproduto());
        preparaPostagem(ambiente);
    }
    grava(ambiente, vendaCentral);
}

} // namespace qv
