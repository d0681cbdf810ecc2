#include "import/RecebeProdutoVenda.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/BaixaEstoque.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/LeituraEstoque.h"
#include "import/PassoImportacao.h"
#include "import/VerificaQuantidade.h"
#include "import/VoltaEstoque.h"
#include "ui/UserInterface.h"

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

void recebeItem(const AmbienteImportacao& ambiente, const LinhaTerminal& linha, long long vendaCentral,
                bool vendaNova) {
    db::RowEditor alvo(ambiente.central, QStringLiteral("produtovenda"));
    preparaImportado(ambiente, alvo, kTabProdutoVenda,
                     {{QStringLiteral("codvenda"), vendaCentral},
                      {QStringLiteral("codprodutovenda"), linha.valor(QStringLiteral("codprodutovenda"))}},
                     linha, GetIgnoraProdutoVemda() << QStringLiteral("estoquesecundario"), vendaNova);
    atribui(alvo, QStringLiteral("codvenda"), vendaCentral);
    // An item debited from a secondary stock has only estoquesecundario set;
    // like baixouestoque it is the central posting's flag, never the
    // terminal's, or a delivery would clear it and debit again.
    const bool postar = linha.valor(QStringLiteral("baixouestoque")).toBool() &&
                        !alvo.valor(QStringLiteral("baixouestoque")).toBool() &&
                        !alvo.valor(QStringLiteral("estoquesecundario")).toBool();
    LeituraEstoque leitura;
    if (postar) {
        leitura = LeituraEstoque::le(ambiente.estoque, ambiente.configuracaoEstoque(),
                                     alvo.valor(QStringLiteral("codproduto")).toLongLong());
        preparaPostagem(ambiente, leitura, alvo);
    }
    alvo.aplica();
    ItemCentral item = ItemCentral::de([&](const QString& c) { return alvo.valor(c); });
    if (postar)
        BaixaEstoque(ambiente, leitura, item.codproduto, item.codbaixar, vendaCentral, item.sequencia,
                     item.quantidadeproduto, item.quantidade);
    if (!linha.valor(QStringLiteral("voltouestoque")).toBool() || item.voltouestoque) return;
    if (postar) {
        // Read after the posting, so the reversal sees the production record
        // the posting just made.
        const db::Result r = ambiente.central.executa(kReleItem, {{QStringLiteral("sequencia"), item.sequencia}});
        item = ItemCentral::de([&](const QString& c) { return r.valor(0, c); });
    }
    VoltaEstoque(ambiente, item.sequencia, item.codproduto, item.codproducao, item.codbaixar, item.quantidadeproduto,
                 item.quantidade);
}

} // namespace

bool RecebeProdutoVenda(const AmbienteImportacao& ambiente, long long vendaCentral, const LidoNoTerminal& lido,
                        bool vendaNova) {
    return executaPasso(ambiente, QStringLiteral("RecebeProdutoVenda"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Produto Venda"));
        const db::Result& itens = lido.linhas();
        for (int i = 0; i < itens.linhas(); ++i) recebeItem(ambiente, {itens, i, QStringLiteral("sequencia")}, vendaCentral, vendaNova);
    });
}

} // namespace qv
