/*
 * Covers the import of one terminal sale into the central database, run through importaTerminal. A
 * sale is first created on the terminal, along with its receipt, payment, receivables, cheque,
 * cash-book entry and item, or in part where a test needs less. The tests then inspect central
 * tables and the terminal's sincronizado flag. Together they check that children are re-keyed onto
 * central keys and that stock moves once. They also check that a redelivery updates rather than
 * duplicates, that a cancelled receipt clears the payment children, that explicit empty values
 * beat central defaults, and that everything commits as one unit.
 */
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/LeituraVenda.h"
#include "import/RecebeCaixas.h"
#include "import/RecebeVendasCaixa.h"

namespace qv::test {
namespace {

// One sale with every kind of child row, as a terminal records it.
class ImportVendaTest : public ImportacaoTeste {
protected:
    // Clearing sincronizado puts the sale back in the import's queue without touching its rows,
    // which is how a second delivery is simulated.
    void entregaDeNovo(long long vendaTerminal) {
        executa(terminal(),
                QStringLiteral("update venda set sincronizado = false where codvenda = :v"),
                {{QStringLiteral("v"), vendaTerminal}});
    }
};

struct ContagemEsperada {
    const char* tabela;
    long long linhas;
};

// The central row counts after one full sale has arrived. contasareceber has 2 because the sale is
// paid in two instalments. The same table is checked again after a redelivery, so any duplicate
// shows up as a higher count.
constexpr ContagemEsperada kUmaDeCada[] = {
    {"venda", 1},    {"movimentoacumulado", 1}, {"nfce", 1},
    {"xmlvenda", 1}, {"pgtomovimentoecf", 1},   {"contasareceber", 2},
    {"cheque", 1},   {"livrocaixa", 1},         {"produtovenda", 1},
    {"logst", 1},
};

TEST_F(ImportVendaTest, SaleWithAllItsChildrenArrivesOnceUnderCentralKeysAndIsFlagged) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVendaCompleta(p);
    importaTerminal(ambiente());

    EXPECT_TRUE(sincronizada(v.venda));
    EXPECT_EQ(contextosLog(), QStringList());
    for (const ContagemEsperada& c : kUmaDeCada)
        EXPECT_EQ(contagem(QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;

    // The central keys are read back so each child's link can be compared against them, not
    // against the terminal's keys in v.
    const long long vc = numero(central(), QStringLiteral("select codvenda from venda"));
    const long long ms =
        numero(central(), QStringLiteral("select codmovimentoacumulado from movimentoacumulado"));
    const long long cp =
        numero(central(), QStringLiteral("select codpgtomovimentoecf from pgtomovimentoecf"));
    EXPECT_NE(vc, v.venda);
    EXPECT_NE(cp, v.pagamento);
    // Every child hangs on the central keys, none on the terminal's.
    struct Vinculo {
        const char* sql;
        long long esperado;
    };
    // Each query reads a child's link column and expects the central parent key. The count queries
    // expect every receivable on the single central sale, payment and session.
    const Vinculo vinculos[] = {
        {"select codmovimentoacumulado from venda", ms},
        {"select codvenda from nfce", vc},
        {"select codvenda from xmlvenda", vc},
        {"select codvenda from pgtomovimentoecf", vc},
        {"select codmovimentoacumulado from pgtomovimentoecf", ms},
        {"select count(*) from contasareceber where codvenda = (select codvenda from venda) and "
         "codpgtomovimentoecf = "
         "(select codpgtomovimentoecf from pgtomovimentoecf)",
         2},
        {"select count(*) from contasareceber where codmovimentoacumulado = (select "
         "codmovimentoacumulado from "
         "movimentoacumulado)",
         2},
        {"select codpgtomovimentoecf from cheque", cp},
        {"select codvenda from cheque", vc},
        {"select codpgtomovimentoecf from livrocaixa", cp},
        {"select codvenda from produtovenda", vc},
        {"select codvenda from logst", vc},
        {"select count(*) from venda where codcliente is null", 1},
        {"select count(*) from produtovenda where baixouestoque", 1},
        // No terminal key (1001 and up there) stands as a central key.
        {"select count(*) from contasareceber where codcontasareceber > 1000", 0},
        {"select count(*) from livrocaixa where codlivrocaixa > 1000", 0},
        {"select count(*) from venda where codvenda > 1000", 0},
        {"select count(*) from produtovenda where sequencia > 1000", 0},
    };
    // The SQL is streamed on failure so the broken link can be seen.
    for (const Vinculo& l : vinculos)
        EXPECT_EQ(numero(central(), QString::fromLatin1(l.sql)), l.esperado) << l.sql;
    // The cash-book entry's key is the central sequence's, not the terminal's.
    EXPECT_NE(numero(central(), QStringLiteral("select codlivrocaixa from livrocaixa")), v.livro);
    // The product starts at 10 and reads 8 after import, so the sale's quantity was deducted from
    // stock once.
    EXPECT_DOUBLE_EQ(real(central(),
                          QStringLiteral("select quantidade from produto where codproduto = :p"),
                          {{QStringLiteral("p"), p}}),
                     8.0);
}

// A new sale is committed with all its rows: a check run at the commit
// finds every child of the sale there. Committed step by step, the sale's
// own row would be refused alone.
// A sale's rows asked for ahead, whose answers went with a session closed
// meanwhile, are read again in full rather than lost or taken as none.
TEST_F(ImportVendaTest, RowsAskedForAheadAreReadAgainWhenTheirSessionIsGone) {
    const VendaCompleta v = registraVendaCompleta(produto(QStringLiteral("Normal"), 10));
    // envia sends the sale's reads to the terminal and returns before the answers are taken.
    const std::shared_ptr<LeituraVendaPendente> adiantada =
        LeituraVendaPendente::envia(terminal(), v.venda);
    // Reconnecting drops the session those answers were on. recebe must then read everything
    // again, not return empty or partial sets.
    terminal().conecta();
    const LeituraVenda lido = adiantada->recebe();
    for (const LidoNoTerminal* l : {&lido.nfce, &lido.xmls, &lido.pgtos, &lido.itens, &lido.logst})
        EXPECT_EQ(l->linhas().linhas(), 1);
    EXPECT_EQ(lido.itens.linhas().valor(0, QStringLiteral("codvenda")).toLongLong(), v.venda);
}

TEST_F(ImportVendaTest, NewSaleIsCommittedTogetherWithAllItsRows) {
    // A deferred constraint trigger counts the new sale's rows in its five child tables at commit
    // and expects exactly one in each, 5 in all. Had the import committed the venda row before its
    // children, the count would be below 5 and the commit would raise.
    executa(
        central(),
        QStringLiteral("create function venda_inteira() returns trigger language plpgsql as $$ "
                       "begin if (select count(*) from nfce "
                       "where codvenda = new.codvenda) + (select count(*) from xmlvenda where "
                       "codvenda = new.codvenda) + (select "
                       "count(*) from pgtomovimentoecf where codvenda = new.codvenda) + (select "
                       "count(*) from produtovenda where "
                       "codvenda = new.codvenda) + (select count(*) from logst where codvenda = "
                       "new.codvenda) <> 5 then raise "
                       "exception 'venda sem todas as suas linhas'; end if; return null; end $$"));
    // Being deferrable and initially deferred, the check runs at commit rather than at the venda
    // insert.
    executa(
        central(),
        QStringLiteral("create constraint trigger venda_inteira after insert on venda deferrable "
                       "initially deferred for each row execute procedure venda_inteira()"));
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVendaCompleta(p);
    importaTerminal(ambiente());

    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_TRUE(sincronizada(v.venda));
    for (const ContagemEsperada& c : kUmaDeCada)
        EXPECT_EQ(contagem(QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;
    // Stock is 10 - 2 = 8, the same as in the unconstrained import.
    EXPECT_DOUBLE_EQ(estoque(p), 8);
}

TEST_F(ImportVendaTest, SaleDeliveredTwiceStaysOneSaleWithOneRowPerChildAndStockMovedOnce) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVendaCompleta(p);
    importaTerminal(ambiente());
    const long long vc = numero(central(), QStringLiteral("select codvenda from venda"));
    entregaDeNovo(v.venda);
    // The total is changed before the redelivery, so the second import must overwrite the existing
    // central sale rather than skip it.
    executa(terminal(), QStringLiteral("update venda set valortotal = 12 where codvenda = :v"),
            {{QStringLiteral("v"), v.venda}});
    importaTerminal(ambiente());

    EXPECT_TRUE(sincronizada(v.venda));
    for (const ContagemEsperada& c : kUmaDeCada)
        EXPECT_EQ(contagem(QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;
    // The same central key means the sale was updated in place, not inserted again.
    EXPECT_EQ(numero(central(), QStringLiteral("select codvenda from venda")), vc);
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select valortotal from venda")), 12.0);
    // Stock still reads 8, not 6, so the redelivery did not deduct the quantity a second time.
    EXPECT_DOUBLE_EQ(real(central(),
                          QStringLiteral("select quantidade from produto where codproduto = :p"),
                          {{QStringLiteral("p"), p}}),
                     8.0);
}

TEST_F(ImportVendaTest,
       CancelledReceiptRemovesThePaymentChildrenOfAnEarlierDeliveryAndResetsVouchers) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraVendaCompleta(p);
    importaTerminal(ambiente());
    // A voucher marked used is tied to the sale's payment, so its reset can be checked.
    executa(central(),
            QStringLiteral("insert into cupomdetroca (codpgtomovimentoecf, status) select "
                           "codpgtomovimentoecf, 'Utilizado' from pgtomovimentoecf"));
    // The receipt is cancelled on the terminal, which drops the receivables.
    executa(terminal(), QStringLiteral("update nfce set status = 'Cancelada'"));
    // The terminal drops the receivables, cheque and cash-book entry along with the cancel, and
    // the central copies must follow.
    executa(terminal(), QStringLiteral("delete from contasareceber"));
    executa(terminal(), QStringLiteral("delete from cheque"));
    executa(terminal(), QStringLiteral("delete from livrocaixa"));
    entregaDeNovo(v.venda);
    importaTerminal(ambiente());

    EXPECT_EQ(contagem(QStringLiteral("contasareceber")), 0);
    EXPECT_EQ(contagem(QStringLiteral("cheque")), 0);
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), 0);
    EXPECT_EQ(
        numero(central(),
               QStringLiteral("select count(*) from cupomdetroca where status = 'Não Utilizado'")),
        1);
    // The payment row itself stays, and only its children are removed.
    EXPECT_EQ(contagem(QStringLiteral("pgtomovimentoecf")), 1);
    EXPECT_TRUE(sincronizada(v.venda));
}

// A new central row takes its defaults from its INSERT; a terminal value that
// reads as empty (NULL, '', 0, false) is still written, never the default.
TEST_F(ImportVendaTest, NewCentralRowKeepsTheTerminalsEmptyValuesOverTheCentralDefaults) {
    struct Caso {
        const char* coluna;
        const char* tipoCentral; // with its default
        const char* tipoTerminal;
        QVariant terminal;
        const char* esperado; // the central value as text; null for NULL
    };
    // datahora has no types, so no column is added and the existing column's now() default is left
    // in place. The expected result is still NULL because the terminal sends NULL explicitly.
    const Caso casos[] = {
        {"datahora", nullptr, nullptr, QVariant(), nullptr}, // default now() on both sides
        {"t_inteiro", "integer default -1", "integer", 0, "0"},
        {"t_texto_nulo", "varchar(10) default 'X'", "varchar(10)", QVariant(), nullptr},
        {"t_texto_vazio", "varchar(10) default 'X'", "varchar(10)", QString(QLatin1String("")), ""},
        {"t_logico", "boolean default true", "boolean", false, "false"},
        {"t_data", "date default current_date", "date", QVariant(), nullptr},
    };
    Colunas extra;
    for (const Caso& c : casos) {
        // Each added column gets a default only on the central side, so a central default that
        // wins shows up as -1, 'X', true or today.
        if (c.tipoCentral) {
            executa(central(), QStringLiteral("alter table venda add column %1 %2")
                                   .arg(QLatin1String(c.coluna), QLatin1String(c.tipoCentral)));
            executa(terminal(), QStringLiteral("alter table venda add column %1 %2")
                                    .arg(QLatin1String(c.coluna), QLatin1String(c.tipoTerminal)));
        }
        // Each value is written into the terminal's sale row through venda(), so NULL, 0, '' and
        // false reach the import as real values.
        extra.emplace_back(QString::fromLatin1(c.coluna), c.terminal);
    }
    venda(terminal(), 1, 1, sessao(terminal(), 1, momento(8, 0), QVariant()), extra);
    importaTerminal(ambiente());
    ASSERT_EQ(contagem(QStringLiteral("venda")), 1);
    for (const Caso& c : casos) {
        // Casting to text gives every type a comparable string (false becomes "false"), while NULL
        // comes back as a null QVariant.
        const QVariant v = valor(
            central(), QStringLiteral("select %1::text from venda").arg(QLatin1String(c.coluna)));
        if (!c.esperado)
            EXPECT_TRUE(v.isNull()) << c.coluna << " = " << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), QString::fromLatin1(c.esperado)) << c.coluna;
    }
}

// Without an order, whichever receipt the terminal returned first would go.
TEST_F(ImportVendaTest, SaleWithSeveralReceiptsDeliversTheOneWithTheLowestTerminalKey) {
    const long long v = venda(terminal(), 1, 1, sessao(terminal(), 1, momento(8, 0), QVariant()));
    // The receipts are inserted in the order 2000, 1500, 1800. Insertion order would deliver
    // number 1, but the lowest key, 1500, carries number 2.
    for (const auto& [chave, numeroNfce] :
         {std::pair{2000, 1}, std::pair{1500, 2}, std::pair{1800, 3}})
        insere(terminal(), QStringLiteral("nfce"),
               {{QStringLiteral("codnfce"), chave},
                {QStringLiteral("codvenda"), v},
                {QStringLiteral("numero"), numeroNfce}},
               QStringLiteral("codnfce"));
    importaTerminal(ambiente());
    EXPECT_EQ(contagem(QStringLiteral("nfce")), 1);
    // Number 2 is expected: the receipt with terminal key 1500 is delivered and the other two are
    // not.
    EXPECT_EQ(numero(central(), QStringLiteral("select numero from nfce")), 2);
}

} // namespace
} // namespace qv::test
