#include "import/RecebeProdutoVenda.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/BaixaEstoque.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/LeituraEstoque.h"
#include "import/TentativaEmLote.h"
#include "import/TransacaoEmLote.h"
#include "import/PassoImportacao.h"
#include "import/VerificaQuantidade.h"
#include "import/VoltaEstoque.h"
#include "ui/UserInterface.h"

#include <QSet>
#include <deque>
#include <vector>

namespace qv {

namespace {

const ConsultaCentral kTabProdutoVenda{
    QStringLiteral("select * from produtovenda pv where pv.codvenda =:codvenda and pv.codprodutovenda "
                   "=:codprodutovenda"),
    QStringLiteral("pv"), QStringLiteral("sequencia")};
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

// The origin product the posting will debit, set on the item before it is
// applied.
void preparaPostagem(const AmbienteImportacao& ambiente, const LeituraEstoque& leitura, db::RowEditor& alvo) {
    for (const char* coluna : {"codbaixar", "quantidadeproduto", "codbaixarnoestoque", "quantidadebaixar"})
        atribui(alvo, QString::fromLatin1(coluna), QVariant());
    atribui(alvo, QStringLiteral("tipoproduto"), QString(QLatin1String("")));
    const double quantidade = alvo.valor(QStringLiteral("quantidade")).toDouble();
    const VerificacaoQuantidade v =
        VerificaQuantidade(ambiente, leitura, alvo.valor(QStringLiteral("codproduto")).toLongLong(), quantidade);
    if (v.produtoOrigem <= 0) return;
    atribui(alvo, QStringLiteral("codbaixar"), v.produtoOrigem);
    atribui(alvo, QStringLiteral("quantidadeproduto"), v.quantidadeOrigem);
    atribui(alvo, QStringLiteral("codbaixarnoestoque"), v.produtoOrigem);
    // Nothing per unit of an item of no units.
    atribui(alvo, QStringLiteral("quantidadebaixar"),
            quantidade != 0 ? QVariant(v.quantidadeOrigem / quantidade) : QVariant());
    atribui(alvo, QStringLiteral("tipoproduto"), QStringLiteral("Produto Baixar"));
}

// One item on its way to the central database.
struct Item {
    Item(db::Connection& central, const db::Result& itens, int i)
        : linha{itens, i, QStringLiteral("sequencia")}, alvo(central, QStringLiteral("produtovenda")) {}
    LinhaTerminal linha;
    db::RowEditor alvo;
    bool postar = false;
    LeituraEstoque leitura;
};

// The copy up to the stock check; true when the central stock is to be posted.
bool preparaItem(const AmbienteImportacao& ambiente, Item& item, long long vendaCentral, bool vendaNova,
                 bool avisaColuna) {
    preparaImportado(ambiente, item.alvo, kTabProdutoVenda,
                     {{QStringLiteral("codvenda"), vendaCentral},
                      {QStringLiteral("codprodutovenda"), item.linha.valor(QStringLiteral("codprodutovenda"))}},
                     item.linha, GetIgnoraProdutoVemda() << QStringLiteral("estoquesecundario"), vendaNova,
                     avisaColuna);
    atribui(item.alvo, QStringLiteral("codvenda"), vendaCentral);
    // An item debited from a secondary stock has only estoquesecundario set;
    // like baixouestoque it is the central posting's flag, never the
    // terminal's, or a delivery would clear it and debit again.
    return item.linha.valor(QStringLiteral("baixouestoque")).toBool() &&
           !item.alvo.valor(QStringLiteral("baixouestoque")).toBool() &&
           !item.alvo.valor(QStringLiteral("estoquesecundario")).toBool();
}

ItemCentral itemCentral(Item& item) {
    return ItemCentral::de([&](const QString& c) { return item.alvo.valor(c); });
}

void posta(const AmbienteImportacao& ambiente, Item& item, long long vendaCentral) {
    const ItemCentral i = itemCentral(item);
    BaixaEstoque(ambiente, item.leitura, i.codproduto, i.codbaixar, vendaCentral, i.sequencia, i.quantidadeproduto,
                 i.quantidade);
}

// Gives back the stock the terminal gave back, once; runs after the item's
// posting, if any.
void volta(const AmbienteImportacao& ambiente, Item& item) {
    ItemCentral i = itemCentral(item);
    if (!item.linha.valor(QStringLiteral("voltouestoque")).toBool() || i.voltouestoque) return;
    if (item.postar) {
        // Read after the posting, so the reversal sees the production record
        // the posting just made.
        const db::Result r = ambiente.central.executa(kReleItem, {{QStringLiteral("sequencia"), i.sequencia}});
        i = ItemCentral::de([&](const QString& c) { return r.valor(0, c); });
    }
    VoltaEstoque(ambiente, i.sequencia, i.codproduto, i.codproducao, i.codbaixar, i.quantidadeproduto, i.quantidade);
}

// Copy, posting and reversal of one item after the other.
void gravaUmAUm(const AmbienteImportacao& ambiente, Item& item, long long vendaCentral) {
    item.alvo.aplica();
    if (item.postar) posta(ambiente, item, vendaCentral);
    volta(ambiente, item);
}

void recebeItem(const AmbienteImportacao& ambiente, const db::Result& itens, int i, long long vendaCentral,
                bool vendaNova) {
    Item item(ambiente.central, itens, i);
    item.postar = preparaItem(ambiente, item, vendaCentral, vendaNova, true);
    if (item.postar) {
        item.leitura = LeituraEstoque::le(ambiente.estoque, ambiente.configuracaoEstoque(),
                                          item.alvo.valor(QStringLiteral("codproduto")).toLongLong());
        preparaPostagem(ambiente, item.leitura, item.alvo);
    }
    gravaUmAUm(ambiente, item, vendaCentral);
}

// Each item's stock check reads what the postings of the items before it
// left, so the items of one sale are read together only when no two of them
// touch the same product.
bool produtosDistintos(std::deque<Item>& itens) {
    QSet<long long> vistos;
    for (Item& item : itens) {
        if (!item.postar) continue;
        const std::vector<long long> envolvidos =
            item.leitura.produtosEnvolvidos(item.alvo.valor(QStringLiteral("codproduto")).toLongLong());
        const QSet<long long> doItem(envolvidos.begin(), envolvidos.end());
        if (vistos.intersects(doItem)) return false;
        vistos.unite(doItem);
    }
    return true;
}

// A new sale's items in three waits for the server: the stock of every
// product read at once, every item appended in one transaction, every
// posting in one transaction. What the server refuses is done again item by
// item, in the order and with the reports of one item after the other.
// False, with nothing written, when the items are to go one by one from the
// start.
bool recebeItensEmLote(const AmbienteImportacao& ambiente, const db::Result& itens, long long vendaCentral) {
    std::deque<Item> lote;
    try {
        std::vector<long long> produtos;
        for (int i = 0; i < itens.linhas(); ++i) {
            Item& item = lote.emplace_back(ambiente.central, itens, i);
            item.postar = preparaItem(ambiente, item, vendaCentral, true, false);
            if (item.postar) produtos.push_back(item.alvo.valor(QStringLiteral("codproduto")).toLongLong());
        }
        std::vector<LeituraEstoque> leituras =
            LeituraEstoque::leVarias(ambiente.estoque, ambiente.configuracaoEstoque(), produtos);
        auto leitura = leituras.begin();
        for (Item& item : lote)
            if (item.postar) item.leitura = std::move(*leitura++);
    } catch (const db::ConnectionError&) {
        throw;
    } catch (const std::exception&) {
        // One by one, the failing item reports itself.
        return false;
    }
    if (!produtosDistintos(lote)) return false;
    for (Item& item : lote)
        if (item.postar) preparaPostagem(ambiente, item.leitura, item.alvo);

    const bool inseridos = tentativaEmLote(ambiente.central, [&] {
        TransacaoEmLote transacao(ambiente.central);
        for (Item& item : lote) {
            const db::RowEditor::Comando c = item.alvo.insercao();
            transacao.adiciona(c.sql, c.parametros);
        }
        const std::vector<db::Result> linhas = transacao.confirma();
        for (size_t i = 0; i < lote.size(); ++i) lote[i].alvo.recebeAplicada(linhas.at(i));
    });
    if (!inseridos) {
        for (Item& item : lote) gravaUmAUm(ambiente, item, vendaCentral);
        return true;
    }
    const bool postados = tentativaEmLote(ambiente.estoque, [&] {
        TransacaoEmLote transacao(ambiente.estoque);
        for (Item& item : lote) {
            if (!item.postar) continue;
            const ItemCentral i = itemCentral(item);
            enfileiraBaixaEstoque(ambiente, transacao, item.leitura, i.codproduto, i.codbaixar, vendaCentral,
                                  i.sequencia, i.quantidadeproduto, i.quantidade);
        }
        transacao.confirma();
    });
    for (Item& item : lote) {
        if (item.postar && !postados) posta(ambiente, item, vendaCentral);
        volta(ambiente, item);
    }
    return true;
}
} // namespace

bool RecebeProdutoVenda(const AmbienteImportacao& ambiente, long long vendaCentral, const LidoNoTerminal& lido,
                        bool vendaNova) {
    return executaPasso(ambiente, QStringLiteral("RecebeProdutoVenda"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Produto Venda"));
        const db::Result& itens = lido.linhas();
        if (vendaNova && recebeItensEmLote(ambiente, itens, vendaCentral)) return;
        for (int i = 0; i < itens.linhas(); ++i) recebeItem(ambiente, itens, i, vendaCentral, vendaNova);
    });
}

} // namespace qv
