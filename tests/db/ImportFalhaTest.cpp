/*
 * Checks how importing reacts when part of a sale fails to copy. falhaEm makes writes to a named
 * central table fail, and plpgsql triggers refuse chosen rows on either side. Each test checks
 * that the failing sale or session stays unflagged on the terminal, that one log line names the
 * step, and that other sales still arrive. After semFalhas or dropping the trigger, the next
 * import must deliver everything exactly once.
 */
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"
#include "import/RecebeVendasCaixa.h"

#include <optional>

namespace qv::test {
namespace {

using ImportFalhaTest = ImportacaoTeste;

// Table whose copy is made to fail, and the prefix its log line's context must start with.
struct CasoFilho {
    const char* tabela;
    const char* contexto; // the start of the logged context
};

// Names the case by table in gtest output.
std::ostream& operator<<(std::ostream& o, const CasoFilho& c) {
    return o << c.tabela;
}

class ImportFalhaFilhoTest : public ImportFalhaTest,
                             public ::testing::WithParamInterface<CasoFilho> {};

// Flagged anyway, the sale would lose for good what the child did not copy.
TEST_P(ImportFalhaFilhoTest, SaleWithAFailedChildStepStaysUnflaggedAndArrivesWholeNextCycle) {
    // registraVendaCompleta builds a sale with every child row. After the failure the sale stays
    // unflagged and exactly one context is logged. On the clean retry, a count of one per table
    // and two receivables show nothing was duplicated, and the product's stock of 8 shows it was
    // debited only once.
    const CasoFilho c = GetParam();
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVendaCompleta(p);
    falhaEm(QString::fromLatin1(c.tabela));
    importaTerminal(ambiente());
    EXPECT_FALSE(sincronizada(v.venda));
    // Checked with ASSERT so first() below is never called on an empty list.
    ASSERT_EQ(contextosLog().size(), 1) << textoLog().toStdString();
    EXPECT_TRUE(contextosLog().first().startsWith(QString::fromLatin1(c.contexto)))
        << contextosLog().first().toStdString();

    semFalhas();
    importaTerminal(ambiente());
    EXPECT_TRUE(sincronizada(v.venda));
    for (const char* t : {"venda", "nfce", "xmlvenda", "pgtomovimentoecf", "cheque", "livrocaixa",
                          "produtovenda", "logst"})
        EXPECT_EQ(contagem(QString::fromLatin1(t)), 1) << t;
    EXPECT_EQ(contagem(QStringLiteral("contasareceber")), 2);
    EXPECT_DOUBLE_EQ(real(central(),
                          QStringLiteral("select quantidade from produto where codproduto = :p"),
                          {{QStringLiteral("p"), p}}),
                     8.0);
}

// A failure on movimentoacumulado is logged under getCodMovimento instead of a Recebe step.
INSTANTIATE_TEST_SUITE_P(
    Filhos, ImportFalhaFilhoTest,
    ::testing::Values(CasoFilho{"nfce", "RecebeNFCE"}, CasoFilho{"xmlvenda", "RecebeXML"},
                      CasoFilho{"pgtomovimentoecf", "RecebePgto"},
                      CasoFilho{"contasareceber", "RecebeContaReceber"},
                      CasoFilho{"cheque", "RecebeCheque"},
                      CasoFilho{"livrocaixa", "RecebeLivroCaixa:Caixa:1 Cod. Local: "},
                      CasoFilho{"produtovenda", "RecebeProdutoVenda"},
                      CasoFilho{"logst", "RecebeLogST"},
                      CasoFilho{"movimentoacumulado", "getCodMovimento"}));

// One sale that always fails must not end the terminal's pass.
TEST_F(ImportFalhaTest, FailureOnTheFifthOfTenSalesLetsTheOtherNineArrive) {
    // Ten sales from client 7 in one session. A central trigger refuses the insert of sale number
    // 5.
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    std::vector<long long> vendas;
    for (int n = 1; n <= 10; ++n)
        vendas.push_back(venda(terminal(), 1, n, s, {{QStringLiteral("codcliente"), 7}}));
    executa(central(),
            QStringLiteral(
                "create function recusa_quinta() returns trigger language plpgsql as $$ begin "
                "if new.numeronf = 5 then raise exception 'quinta venda recusada'; end if; "
                "return new; end $$"));
    executa(
        central(),
        QStringLiteral("create trigger recusa_quinta before insert on venda for each row execute "
                       "procedure recusa_quinta()"));
    importaTerminal(ambiente());

    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(sincronizada(vendas[size_t(n - 1)]), n != 5) << n;
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from venda where numeronf <> 5")),
              9);
    EXPECT_EQ(
        contextosLog(),
        QStringList{
            QStringLiteral("RecebeVendasCaixa:1 Cod.Venda: %1 Cod.Cliente: 7").arg(vendas[4])});
    EXPECT_TRUE(textoLog().contains(QStringLiteral("quinta venda recusada")));
}

// A refused flag holds back no other sale's, and its sale is delivered
// again, once, next cycle.
TEST_F(ImportFalhaTest, RefusedFlagOfOneSaleLeavesTheOthersFlagged) {
    // Sixty sales. A terminal trigger refuses only the update that flags number 55 as
    // synchronized, so the copy succeeds but the flag does not.
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    std::vector<long long> vendas;
    for (int n = 1; n <= 60; ++n)
        vendas.push_back(venda(terminal(), 1, n, s));
    executa(terminal(),
            QStringLiteral(
                "create function recusa_marca() returns trigger language plpgsql as $$ begin "
                "if new.numeronf = 55 and new.sincronizado then raise exception 'marca "
                "recusada'; end if; return new; end $$"));
    executa(
        terminal(),
        QStringLiteral("create trigger recusa_marca before update on venda for each row execute "
                       "procedure recusa_marca()"));
    // The pass returns 1 while the flag is refused and 0 once the trigger is gone. The central
    // count staying at 60 shows that redelivering sale 55 did not insert it twice.
    EXPECT_EQ(RecebeVendasCaixa(ambiente()), std::optional<long long>(1));

    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(sincronizada(vendas[size_t(n - 1)]), n != 55) << n;
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("VendaSincronizada")});
    EXPECT_TRUE(textoLog().contains(QStringLiteral("marca recusada")));
    EXPECT_EQ(contagem(QStringLiteral("venda")), 60);

    executa(terminal(), QStringLiteral("drop trigger recusa_marca on venda"));
    EXPECT_EQ(RecebeVendasCaixa(ambiente()), std::optional<long long>(0));
    EXPECT_TRUE(sincronizada(vendas[54]));
    EXPECT_EQ(contagem(QStringLiteral("venda")), 60);
}

// Flagged, the session would be lost, and its supplies written under key 0.
TEST_F(ImportFalhaTest, SessionThatFailedToCopyIsNotFlaggedAndItsSuppliesWait) {
    // A closed session with two supplies of 50, at 9:10 and 9:20. The column name datahoraaberutra
    // is used as the table defines it.
    const long long s = sessao(terminal(), 1, momento(8, 0), momento(18, 0));
    for (int m : {10, 20})
        insere(terminal(), QStringLiteral("operadordecaixa"),
               {{QStringLiteral("codmovimentoacumulado"), s},
                {QStringLiteral("datahoraaberutra"), momento(9, m)},
                {QStringLiteral("tipo"), QStringLiteral("Suprimento")},
                {QStringLiteral("valoroperacao"), 50.0}},
               QStringLiteral("codoperadordecaixa"));
    falhaEm(QStringLiteral("movimentoacumulado"));
    importaTerminal(ambiente());
    EXPECT_FALSE(
        valor(terminal(), QStringLiteral("select exportado from movimentoacumulado")).toBool());
    EXPECT_EQ(contagem(QStringLiteral("operadordecaixa")), 0);
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("getCodMovimento")});

    semFalhas();
    importaTerminal(ambiente());
    EXPECT_TRUE(
        valor(terminal(), QStringLiteral("select exportado from movimentoacumulado")).toBool());
    // The join proves both supplies point to a real central session after the retry.
    EXPECT_EQ(
        numero(central(),
               QStringLiteral("select count(*) from operadordecaixa o join movimentoacumulado m "
                              "using (codmovimentoacumulado)")),
        2);
}

// No empty central session is made for such a sale.
TEST_F(ImportFalhaTest, SaleWithoutATerminalSessionGetsNoneAndOneLogLine) {
    // The sale has no session. It is still flagged, no central session is created for it, its
    // session key stays NULL and one getCodMovimento line is logged.
    const long long v = venda(terminal(), 1, 1, QVariant());
    importaTerminal(ambiente());
    EXPECT_TRUE(sincronizada(v));
    EXPECT_EQ(contagem(QStringLiteral("movimentoacumulado")), 0);
    EXPECT_TRUE(
        valor(central(), QStringLiteral("select codmovimentoacumulado from venda")).isNull());
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("getCodMovimento")});
}

// A failure here must not pass unnoticed.
TEST_F(ImportFalhaTest, FailedCashBookDeletionOfACancelledSaleIsLogged) {
    // After a clean import, a trigger refuses deletes on livrocaixa and the terminal cancels the
    // NFC-e. The redelivery must log the refusal under RecebeNFCE while the sale still ends
    // flagged.
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVendaCompleta(p);
    importaTerminal(ambiente());
    executa(central(),
            QStringLiteral(
                "create function recusa_apagar() returns trigger language plpgsql as $$ begin "
                "raise exception 'livro caixa protegido'; end $$"));
    executa(central(),
            QStringLiteral("create trigger recusa_apagar before delete on livrocaixa for each row "
                           "execute procedure recusa_apagar()"));
    executa(terminal(), QStringLiteral("update nfce set status = 'Cancelada'"));
    executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("RecebeNFCE")});
    EXPECT_TRUE(textoLog().contains(QStringLiteral("livro caixa protegido")));
    // The rest of the removal went on; the terminal's children came again.
    EXPECT_EQ(contagem(QStringLiteral("contasareceber")), 2);
    EXPECT_TRUE(sincronizada(v.venda));
}

} // namespace
} // namespace qv::test
