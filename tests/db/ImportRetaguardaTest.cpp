#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

// What the back office does to imported rows after they arrived must
// survive the sale being delivered again.
class ImportRetaguardaTest : public ImportacaoTeste {
protected:
    void entregaDeNovo() {
        executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
    }
    // "documento|valorrecebido|datarecebimento|datavencimento" of each central receivable.
    QString contas() {
        const db::Result r = executa(
            central(), QStringLiteral("select documento || '|' || coalesce(valorrecebido::text, "
                                      "'-') || '|' || coalesce(datarecebimento::text, "
                                      "'-') || '|' || coalesce(datavencimento::text, '-') from "
                                      "contasareceber order by documento"));
        QStringList l;
        for (int i = 0; i < r.linhas(); ++i)
            l << r.texto(i, 0);
        return l.join(QLatin1Char(' '));
    }
    QString voucher() {
        return valor(central(), QStringLiteral("select string_agg(status, ',') from cupomdetroca"))
            .toString();
    }
    void cancelaNoTerminal() {
        executa(terminal(), QStringLiteral("update nfce set status = 'Cancelada'"));
    }
};

// Before, the copy wrote the terminal's unpaid values over the receipt.
TEST_F(ImportRetaguardaTest, ReceivableReceivedCentrallyKeepsItsReceiptWhenTheSaleComesAgain) {
    registraVendaCompleta(produto(QStringLiteral("Normal"), 10));
    importaTerminal(ambiente());
    executa(central(),
            QStringLiteral(
                "update contasareceber set valorrecebido = 5, datarecebimento = '2026-12-20' "
                "where documento = '100-1/2'"));
    // Meanwhile the terminal moved both due dates and received the second one itself.
    executa(terminal(), QStringLiteral("update contasareceber set datavencimento = '2027-01-10'"));
    executa(terminal(),
            QStringLiteral(
                "update contasareceber set valorrecebido = 5, datarecebimento = '2026-12-13' "
                "where documento = '100-2/2'"));
    entregaDeNovo();
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(contas(),
              QStringLiteral("100-1/2|5|2026-12-20|2027-01-10 100-2/2|5|2026-12-13|2027-01-10"));
}

// The removal of a cancelled receipt's payment children ran at every
// delivery, resetting vouchers the back office had used meanwhile and
// deleting again what the sale's payments were given after the cancel.
TEST_F(ImportRetaguardaTest, CancelledReceiptDeliveredAgainRemovesNothingMore) {
    registraVendaCompleta(produto(QStringLiteral("Normal"), 10));
    importaTerminal(ambiente());
    executa(central(),
            QStringLiteral("insert into cupomdetroca (codpgtomovimentoecf, status) select "
                           "codpgtomovimentoecf, 'Utilizado' from pgtomovimentoecf"));
    cancelaNoTerminal();
    entregaDeNovo();
    importaTerminal(ambiente());
    ASSERT_EQ(voucher(), QStringLiteral("Não Utilizado"));
    // The terminal kept its receivables, so they came again under new keys.
    const QString chaves = QStringLiteral("select string_agg(codcontasareceber::text, ',' order by "
                                          "codcontasareceber) from contasareceber");
    const QString depoisDoCancelamento = valor(central(), chaves).toString();
    ASSERT_EQ(contagem(QStringLiteral("contasareceber")), 2);

    executa(central(), QStringLiteral("update cupomdetroca set status = 'Utilizado'"));
    executa(
        central(),
        QStringLiteral("update contasareceber set valorrecebido = 5 where documento = '100-1/2'"));
    entregaDeNovo();
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(voucher(), QStringLiteral("Utilizado"));
    EXPECT_EQ(valor(central(), chaves).toString(), depoisDoCancelamento);
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), 1);
    EXPECT_EQ(real(central(), QStringLiteral("select sum(valorrecebido) from contasareceber")),
              5.0);
}

// The status used to go in first: a removal that then failed was never
// tried again, the receipt already reading cancelled.
TEST_F(ImportRetaguardaTest, RemovalThatFailedLeavesTheReceiptUncancelledAndRunsOnTheNextDelivery) {
    const VendaCompleta v = registraVendaCompleta(produto(QStringLiteral("Normal"), 10));
    importaTerminal(ambiente());
    executa(central(), QStringLiteral("create table recusa_apagar (ativa boolean)"));
    executa(central(), QStringLiteral("insert into recusa_apagar values (true)"));
    executa(central(),
            QStringLiteral(
                "create function recusa_apagar() returns trigger language plpgsql as $$ begin "
                "if (select ativa from recusa_apagar) then raise exception 'parcelas "
                "protegidas'; end if; return old; end $$"));
    executa(
        central(),
        QStringLiteral("create trigger recusa_apagar before delete on contasareceber for each row "
                       "execute procedure recusa_apagar()"));
    cancelaNoTerminal();
    terminal().executaSimples(
        QStringLiteral("delete from contasareceber; delete from cheque; delete from livrocaixa"));
    entregaDeNovo();
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("RecebeNFCE")});
    EXPECT_EQ(valor(central(), QStringLiteral("select status from nfce")).toString(),
              QStringLiteral("Autorizada"));
    EXPECT_FALSE(sincronizada(v.venda));

    executa(central(), QStringLiteral("update recusa_apagar set ativa = false"));
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("RecebeNFCE")});
    EXPECT_EQ(valor(central(), QStringLiteral("select status from nfce")).toString(),
              QStringLiteral("Cancelada"));
    EXPECT_EQ(contagem(QStringLiteral("contasareceber")), 0);
    EXPECT_EQ(contagem(QStringLiteral("cheque")), 0);
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), 0);
    EXPECT_TRUE(sincronizada(v.venda));
}

} // namespace
} // namespace qv::test
