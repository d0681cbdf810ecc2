#include "support/ImportFixture.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "import/RecebeCaixas.h"
#include "schema/TDMAtualizacao.h"

namespace qv::test {
namespace {

// A terminal row delivered again, whatever its match key holds now.
class ImportReentregaTest : public ImportacaoTeste {
protected:
    // A sale with every kind of child in a session that is closed, with a
    // supply and a closing request log.
    VendaCompleta registraTudo(long long codproduto) {
        const long long s = sessao(terminal(), 1, momento(8, 0), momento(18, 0));
        insere(terminal(), QStringLiteral("operadordecaixa"),
               {{QStringLiteral("codmovimentoacumulado"), s},
                {QStringLiteral("datahoraaberutra"), momento(8, 5)},
                {QStringLiteral("tipo"), QStringLiteral("Suprimento")},
                {QStringLiteral("valoroperacao"), 50.0}},
               QStringLiteral("codoperadordecaixa"));
        logFechamento(terminal(), momento(18, 1));
        return registraVendaCompleta(codproduto, 100, s);
    }
    void entregaTudoDeNovo() {
        executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
        executa(terminal(), QStringLiteral("update movimentoacumulado set exportado = false"));
    }
    // Rows of every imported table, as one line.
    QString contagens() {
        QStringList l;
        for (const char* t : {"movimentoacumulado", "operadordecaixa", "venda", "nfce", "xmlvenda",
                              "pgtomovimentoecf", "contasareceber", "cheque", "livrocaixa",
                              "produtovenda", "logst"})
            l << QStringLiteral("%1=%2")
                     .arg(QLatin1String(t))
                     .arg(contagem(QString::fromLatin1(t)));
        return l.join(QLatin1Char(' '));
    }
};

struct CasoNulo {
    const char* nome;
    const char* nulo; // the terminal statement that empties a match-key column
};

std::ostream& operator<<(std::ostream& o, const CasoNulo& c) {
    return o << c.nome;
}

class ImportChaveNulaTest : public ImportReentregaTest,
                            public ::testing::WithParamInterface<CasoNulo> {};

// Compared with =, a NULL finds no central row, so each delivery appended
// another copy (and debited the stock again).
TEST_P(ImportChaveNulaTest, RowWithANullMatchKeyDeliveredTwiceStaysOneCentralRow) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraTudo(p);
    terminal().executaSimples(QString::fromLatin1(GetParam().nulo));
    importaTerminal(ambiente());
    ASSERT_EQ(contextosLog(), QStringList());
    const QString umaEntrega = contagens();
    ASSERT_EQ(
        umaEntrega,
        QStringLiteral("movimentoacumulado=1 operadordecaixa=1 venda=1 nfce=1 xmlvenda=1 "
                       "pgtomovimentoecf=1 contasareceber=2 cheque=1 livrocaixa=1 produtovenda=1 "
                       "logst=2"));
    for (int entrega = 2; entrega <= 3; ++entrega) {
        SCOPED_TRACE(entrega);
        entregaTudoDeNovo();
        importaTerminal(ambiente());
        EXPECT_EQ(contextosLog(), QStringList());
        EXPECT_TRUE(sincronizada(v.venda));
        EXPECT_EQ(contagens(), umaEntrega);
        EXPECT_DOUBLE_EQ(estoque(p), 8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImportChaveNulaTest,
    ::testing::Values(
        CasoNulo{"VendaSemNumeronf", "update venda set numeronf = null"},
        CasoNulo{"PagamentoSemDatahora", "update pgtomovimentoecf set datahora = null"},
        CasoNulo{"ContasSemDocumento", "update contasareceber set documento = null"},
        CasoNulo{"XmlSemData", "update xmlvenda set data = null"},
        CasoNulo{"LogDaVendaSemSolicitacao",
                 "update logst set datahorasolicitacao = null where codvenda is not null"},
        CasoNulo{"LogDoFechamentoSemSolicitacao",
                 "update logst set datahorasolicitacao = null where codvenda is null"},
        CasoNulo{"ItemSemNumero", "update produtovenda set codprodutovenda = null"},
        CasoNulo{"SuprimentoSemAbertura", "update operadordecaixa set datahoraaberutra = null"},
        CasoNulo{"SessaoSemInicio", "update movimentoacumulado set datainicial = null"},
        CasoNulo{"TudoNulo",
                 "update venda set numeronf = null; update pgtomovimentoecf set datahora = null; "
                 "update contasareceber set documento = null; update xmlvenda set data = null; "
                 "update logst set datahorasolicitacao = null; "
                 "update produtovenda set codprodutovenda = null"}),
    [](const ::testing::TestParamInfo<CasoNulo>& caso) { return std::string(caso.param.nome); });

// The match key changed on the terminal between two deliveries (a receipt
// number given late): the central copy is still found by its origin.
TEST_F(ImportReentregaTest, RowWhoseMatchKeyChangedOnTheTerminalIsFoundByItsOrigin) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraTudo(p);
    executa(terminal(), QStringLiteral("update venda set numeronf = null"));
    importaTerminal(ambiente());
    const long long vc = numero(central(), QStringLiteral("select codvenda from venda"));
    executa(terminal(), QStringLiteral("update venda set numeronf = 101"));
    executa(terminal(), QStringLiteral("update pgtomovimentoecf set datahora = :d"),
            {{QStringLiteral("d"), momento(9, 30)}});
    entregaTudoDeNovo();
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(
        numero(central(),
               QStringLiteral("select count(*) from venda where codvenda = :v and numeronf = 101"),
               {{QStringLiteral("v"), vc}}),
        1);
    EXPECT_EQ(contagem(QStringLiteral("venda")), 1);
    EXPECT_EQ(contagem(QStringLiteral("pgtomovimentoecf")), 1);
    EXPECT_EQ(contagem(QStringLiteral("contasareceber")), 2);
    EXPECT_DOUBLE_EQ(estoque(p), 8);
    EXPECT_TRUE(sincronizada(v.venda));
}

// A row imported before the origin columns existed is found by its match
// key, a NULL matching a NULL; once taken over it carries its origin.
TEST_F(ImportReentregaTest, RowImportedBeforeTheOriginColumnsIsFoundWithANullInItsMatchKey) {
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    const long long v = venda(terminal(), 1, 0, s, {{QStringLiteral("numeronf"), QVariant()}});
    const long long antiga = insere(central(), QStringLiteral("venda"),
                                    {{QStringLiteral("codmodeloserie"), 1},
                                     {QStringLiteral("numeronf"), QVariant()},
                                     {QStringLiteral("codcaixa"), 1},
                                     {QStringLiteral("valortotal"), 3.0}},
                                    QStringLiteral("codvenda"));
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(contagem(QStringLiteral("venda")), 1);
    EXPECT_EQ(numero(central(),
                     QStringLiteral(
                         "select codvenda from venda where pdv_codcaixa = 1 and pdv_codigo = :v"),
                     {{QStringLiteral("v"), v}}),
              antiga);
}

// One receipt per sale: a receipt row the terminal issues again (a new key
// of its own) replaces the central one instead of adding a second.
TEST_F(ImportReentregaTest, ReceiptTheTerminalIssuedAgainReplacesTheSalesCentralReceipt) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraTudo(p);
    importaTerminal(ambiente());
    const long long nfce = numero(central(), QStringLiteral("select codnfce from nfce"));
    executa(terminal(), QStringLiteral("delete from nfce"));
    const long long nova = insere(terminal(), QStringLiteral("nfce"),
                                  {{QStringLiteral("codvenda"), v.venda},
                                   {QStringLiteral("numero"), 100},
                                   {QStringLiteral("status"), QStringLiteral("Autorizada")},
                                   {QStringLiteral("chave"), QStringLiteral("reemitida")}},
                                  QStringLiteral("codnfce"));
    entregaTudoDeNovo();
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    const db::Result r =
        executa(central(), QStringLiteral("select codnfce, pdv_codigo, chave from nfce"));
    ASSERT_EQ(r.linhas(), 1);
    EXPECT_EQ(r.valor(0, 0).toLongLong(), nfce);
    EXPECT_EQ(r.valor(0, 1).toLongLong(), nova);
    EXPECT_EQ(r.texto(0, 2), QStringLiteral("reemitida"));
}

// A second central copy that the lookup cannot see (its parent is new, so
// nothing is looked up) is refused by the database and logged as the
// program's fault; the sale is delivered again on the next cycle.
TEST_F(ImportReentregaTest, SecondCentralCopyOfATerminalRowIsRefusedAndLoggedAsAFault) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const VendaCompleta v = registraTudo(p);
    insere(central(), QStringLiteral("pgtomovimentoecf"),
           {{QStringLiteral("pdv_codcaixa"), 1},
            {QStringLiteral("pdv_codigo"), v.pagamento},
            {QStringLiteral("valor"), 1.0}},
           QStringLiteral("codpgtomovimentoecf"));
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(),
              (QStringList{QStringLiteral("RegistroDuplicado"), QStringLiteral("RecebePgto")}));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("ERRO DO PROGRAMA")));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("uk_pgtomovimentoecf_origem_pdv")));
    EXPECT_EQ(numero(central(),
                     QStringLiteral("select count(*) from pgtomovimentoecf where pdv_codigo = :p"),
                     {{QStringLiteral("p"), v.pagamento}}),
              1);
    EXPECT_FALSE(sincronizada(v.venda));
}

// Stores that ran the version before hold doubled copies; the update must
// build the unique indexes over them, deleting nothing, and leave the extra
// copies where neither the origin nor the match key finds them.
class EsquemaOrigemUnicaTest : public SchemaDatabaseTest {};

TEST_F(EsquemaOrigemUnicaTest, UpdateOverDoubledCopiesKeepsTheFirstAsTheTerminalRowsCopy) {
    const struct {
        const char* tabela;
        const char* chave;
    } tabelas[] = {
        {"movimentoacumulado", "codmovimentoacumulado"},
        {"operadordecaixa", "codoperadordecaixa"},
        {"venda", "codvenda"},
        {"produtovenda", "sequencia"},
        {"nfce", "codnfce"},
        {"xmlvenda", "codxmlvenda"},
        {"pgtomovimentoecf", "codpgtomovimentoecf"},
        {"contasareceber", "codcontasareceber"},
        {"cheque", "codcheque"},
        {"livrocaixa", "codlivrocaixa"},
        {"logst", "id"},
    };
    db::Connection& c = conexao();
    for (const auto& t : tabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        c.executaSimples(QStringLiteral("drop index uk_%1_origem_pdv").arg(tabela));
        // Three copies of terminal row 7 of terminal 1, one of row 8, one of
        // row 7 of terminal 2, and one imported before the columns existed.
        c.executaSimples(
            QStringLiteral(
                "insert into %1 (pdv_codcaixa, pdv_codigo) values (1, 7), (1, 8), (1, 7), "
                "(2, 7), (1, 7), (null, null)")
                .arg(tabela));
    }
    c.executaSimples(QStringLiteral("update configuracao set versaobanco = '45'"));
    RecordingUserInterface ui;
    ASSERT_TRUE(AtualizaBanco(c, ui).completo());
    for (const auto& t : tabelas) {
        SCOPED_TRACE(t.tabela);
        const db::Result r =
            c.executaSimples(QStringLiteral("select coalesce(pdv_codcaixa::text, '-') || ':' || "
                                            "coalesce(pdv_codigo::text, '-') from %1 "
                                            "order by %2")
                                 .arg(QLatin1String(t.tabela), QLatin1String(t.chave)));
        QStringList linhas;
        for (int i = 0; i < r.linhas(); ++i)
            linhas << r.texto(i, 0);
        EXPECT_EQ(linhas.join(QLatin1Char(' ')), QStringLiteral("1:7 1:8 -:7 2:7 -:7 -:-"));
        EXPECT_THROW(c.executaSimples(
                         QStringLiteral("insert into %1 (pdv_codcaixa, pdv_codigo) values (1, 8)")
                             .arg(QLatin1String(t.tabela))),
                     db::SqlError);
    }
}

} // namespace
} // namespace qv::test
