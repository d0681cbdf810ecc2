#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"
#include "import/RecebeVendasCaixa.h"

namespace qv::test {
namespace {

// One sale with every kind of child row, as a terminal records it.
class ImportVendaTest : public ImportacaoTeste {
protected:
    struct VendaCompleta {
        long long sessao = 0;
        long long venda = 0;
        long long pagamento = 0;
        long long livro = 0;
    };

    VendaCompleta registraVenda(long long codproduto, int numeronf = 100, const QString& status = QStringLiteral("Autorizada")) {
        VendaCompleta v;
        v.sessao = sessao(terminal(), 1, momento(8, 0), QVariant());
        v.venda = venda(terminal(), 1, numeronf, v.sessao,
                        {{QStringLiteral("codcliente"), 0}, {QStringLiteral("status"), QStringLiteral("Finalizada")}});
        item(terminal(), v.venda, 1, codproduto, 2, true);
        insere(terminal(), QStringLiteral("nfce"),
               {{QStringLiteral("codvenda"), v.venda}, {QStringLiteral("numero"), numeronf}, {QStringLiteral("status"), status}},
               QStringLiteral("codnfce"));
        insere(terminal(), QStringLiteral("xmlvenda"),
               {{QStringLiteral("codvenda"), v.venda}, {QStringLiteral("data"), momento(9, 0, 1)}, {QStringLiteral("xml"), QStringLiteral("<nfe/>")}},
               QStringLiteral("codxmlvenda"));
        v.pagamento = pagamento(terminal(), v.venda, v.sessao, 2, momento(9, 0, 0, 12, 123456), 10.0);
        for (const char* doc : {"100-1/2", "100-2/2"})
            insere(terminal(), QStringLiteral("contasareceber"),
                   {{QStringLiteral("codvenda"), v.venda}, {QStringLiteral("codpgtomovimentoecf"), v.pagamento},
                    {QStringLiteral("codmovimentoacumulado"), v.sessao}, {QStringLiteral("documento"), QString::fromLatin1(doc)},
                    {QStringLiteral("valor"), 5.0}},
                   QStringLiteral("codcontasareceber"));
        insere(terminal(), QStringLiteral("cheque"),
               {{QStringLiteral("codvenda"), v.venda}, {QStringLiteral("codpgtomovimentoecf"), v.pagamento},
                {QStringLiteral("numerocheque"), QStringLiteral("000123")}, {QStringLiteral("valor"), 10.0}},
               QStringLiteral("codcheque"));
        v.livro = insere(terminal(), QStringLiteral("livrocaixa"),
                         {{QStringLiteral("codpgtomovimentoecf"), v.pagamento}, {QStringLiteral("codcaixa"), 1},
                          {QStringLiteral("historico"), QStringLiteral("VENDA")}, {QStringLiteral("valor"), 10.0}},
                         QStringLiteral("codlivrocaixa"));
        insere(terminal(), QStringLiteral("logst"),
               {{QStringLiteral("codvenda"), v.venda}, {QStringLiteral("datahorasolicitacao"), momento(9, 0, 2)},
                {QStringLiteral("tipo"), QStringLiteral("venda")}},
               QStringLiteral("id"));
        return v;
    }

    long long contagem(const QString& tabela) {
        return numero(central(), QStringLiteral("select count(*) from %1").arg(tabela));
    }
    bool sincronizada(long long vendaTerminal) {
        return valor(terminal(), QStringLiteral("select sincronizado from venda where codvenda = :v"),
                     {{QStringLiteral("v"), vendaTerminal}})
            .toBool();
    }
    void entregaDeNovo(long long vendaTerminal) {
        executa(terminal(), QStringLiteral("update venda set sincronizado = false where codvenda = :v"),
                {{QStringLiteral("v"), vendaTerminal}});
    }
};

struct ContagemEsperada {
    const char* tabela;
    long long linhas;
};

constexpr ContagemEsperada kUmaDeCada[] = {
    {"venda", 1},  {"movimentoacumulado", 1}, {"nfce", 1},   {"xmlvenda", 1}, {"pgtomovimentoecf", 1},
    {"contasareceber", 2}, {"cheque", 1},     {"livrocaixa", 1}, {"produtovenda", 1}, {"logst", 1},
};

TEST_F(ImportVendaTest, SaleWithAllItsChildrenArrivesOnceUnderCentralKeysAndIsFlagged) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVenda(p);
    importaTerminal(ambiente());

    EXPECT_TRUE(sincronizada(v.venda));
    EXPECT_EQ(contextosLog(), QStringList());
    for (const ContagemEsperada& c : kUmaDeCada) EXPECT_EQ(contagem(QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;

    const long long vc = numero(central(), QStringLiteral("select codvenda from venda"));
    const long long ms = numero(central(), QStringLiteral("select codmovimentoacumulado from movimentoacumulado"));
    const long long cp = numero(central(), QStringLiteral("select codpgtomovimentoecf from pgtomovimentoecf"));
    EXPECT_NE(vc, v.venda);
    EXPECT_NE(cp, v.pagamento);
    // Every child hangs on the central keys, none on the terminal's.
    struct Vinculo {
        const char* sql;
        long long esperado;
    };
    const Vinculo vinculos[] = {
        {"select codmovimentoacumulado from venda", ms},
        {"select codvenda from nfce", vc},
        {"select codvenda from xmlvenda", vc},
        {"select codvenda from pgtomovimentoecf", vc},
        {"select codmovimentoacumulado from pgtomovimentoecf", ms},
        {"select count(*) from contasareceber where codvenda = (select codvenda from venda) and codpgtomovimentoecf = "
         "(select codpgtomovimentoecf from pgtomovimentoecf)", 2},
        {"select count(*) from contasareceber where codmovimentoacumulado = (select codmovimentoacumulado from "
         "movimentoacumulado)", 2},
        {"select codpgtomovimentoecf from cheque", cp},
        {"select codvenda from cheque", vc},
        {"select codpgtomovimentoecf from livrocaixa", cp},
        {"select codvenda from produtovenda", vc},
        {"select codvenda from logst", vc},
        {"select count(*) from venda where codcliente is null", 1},
        {"select count(*) from produtovenda where baixouestoque", 1},
    };
    for (const Vinculo& l : vinculos) EXPECT_EQ(numero(central(), QString::fromLatin1(l.sql)), l.esperado) << l.sql;
    // The cash-book entry's key is the central sequence's, not the terminal's.
    EXPECT_NE(numero(central(), QStringLiteral("select codlivrocaixa from livrocaixa")), v.livro);
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select quantidade from produto where codproduto = :p"),
                          {{QStringLiteral("p"), p}}),
                     8.0);
}

TEST_F(ImportVendaTest, SaleDeliveredTwiceStaysOneSaleWithOneRowPerChildAndStockMovedOnce) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVenda(p);
    importaTerminal(ambiente());
    const long long vc = numero(central(), QStringLiteral("select codvenda from venda"));
    entregaDeNovo(v.venda);
    executa(terminal(), QStringLiteral("update venda set valortotal = 12 where codvenda = :v"),
            {{QStringLiteral("v"), v.venda}});
    importaTerminal(ambiente());

    EXPECT_TRUE(sincronizada(v.venda));
    for (const ContagemEsperada& c : kUmaDeCada) EXPECT_EQ(contagem(QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;
    EXPECT_EQ(numero(central(), QStringLiteral("select codvenda from venda")), vc);
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select valortotal from venda")), 12.0);
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select quantidade from produto where codproduto = :p"),
                          {{QStringLiteral("p"), p}}),
                     8.0);
}

TEST_F(ImportVendaTest, CancelledReceiptRemovesThePaymentChildrenOfAnEarlierDeliveryAndResetsVouchers) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVenda(p);
    importaTerminal(ambiente());
    executa(central(), QStringLiteral("insert into cupomdetroca (codpgtomovimentoecf, status) select "
                                      "codpgtomovimentoecf, 'Utilizado' from pgtomovimentoecf"));
    // The receipt is cancelled on the terminal, which drops the receivables.
    executa(terminal(), QStringLiteral("update nfce set status = 'Cancelada'"));
    executa(terminal(), QStringLiteral("delete from contasareceber"));
    executa(terminal(), QStringLiteral("delete from cheque"));
    executa(terminal(), QStringLiteral("delete from livrocaixa"));
    entregaDeNovo(v.venda);
    importaTerminal(ambiente());

    EXPECT_EQ(contagem(QStringLiteral("contasareceber")), 0);
    EXPECT_EQ(contagem(QStringLiteral("cheque")), 0);
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), 0);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from cupomdetroca where status = 'Não Utilizado'")), 1);
    EXPECT_EQ(contagem(QStringLiteral("pgtomovimentoecf")), 1);
    EXPECT_TRUE(sincronizada(v.venda));
}

} // namespace
} // namespace qv::test
