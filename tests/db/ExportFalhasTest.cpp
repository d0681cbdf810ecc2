/*
 * These tests cover exporting central changes to the terminals when some writes on terminal 0
 * fail. A check constraint, a refusing trigger or a changed column type makes one row, one table
 * or one deletion fail there. Each test checks that the other rows and tables still arrive, and
 * that terminal 0's version for the failing table stays below the central maximum while terminal 1
 * catches up. It also checks that the failure is logged with its context and key. Removing the
 * obstacle and exporting again must then bring the terminal up to date with an empty log. SetUp
 * ends with a first export, so every test starts from terminals already in step with central.
 */
#include "support/ExportCenario.h"

#include "db/Connection.h"
#include "logs/LogArquivo.h"

namespace qv::test {
namespace {

// One terminal whose database makes some entries fail: the failing ones are
// logged with their key and tried again, the others arrive, and the version
// advances only once everything went through.
class ExportFalhasTest : public ExportCenarioTest {
protected:
    // The early return matters because primeiraExportacao needs the base scenario's databases,
    // which do not exist if the base SetUp skipped or failed.
    void SetUp() override {
        ExportCenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        primeiraExportacao();
    }
    // This is true only when terminal i's versao_produto equals the highest central
    // offline_produto, which means no product change is still pending for that terminal.
    bool produtoEmDia(size_t i) {
        return versao(i, QStringLiteral("versao_produto")) ==
               maximoCentral(QStringLiteral("offline_produto"));
    }
    // Every write of a kind on a terminal table raises, until liberaTabela.
    static QString recusaTabela(const QString& tabela, const QString& operacao) {
        // operacao is placed right after "before", so it must be a trigger event list such as
        // "insert or update" or "delete". Both the function and the trigger are named recusa, so
        // liberaTabela has to run before the same terminal gets a second refusal.
        return QStringLiteral(
                   "create function recusa() returns trigger language plpgsql as "
                   "$$begin raise exception 'recusado neste caixa'; end$$;"
                   "create trigger recusa before %2 on %1 for each row execute function recusa()")
            .arg(tabela, operacao);
    }
    // The trigger is dropped before the function because the function cannot be dropped while a
    // trigger still depends on it.
    static QString liberaTabela(const QString& tabela) {
        return QStringLiteral("drop trigger recusa on %1; drop function recusa()").arg(tabela);
    }
};

TEST_F(ExportFalhasTest, ARowThatAlwaysFailsDoesNotHoldBackTheChangesAfterIt) {
    // The constraint exists only on terminal 0, so a_'s new price of 5000 fails there while
    // terminal 1 accepts it. b_'s change is an independent entry in the same cycle.
    terminal(0).executaSimples(
        QStringLiteral("alter table produto add constraint preco_limite check (preco < 1000)"));
    central().executaSimples(QStringLiteral("update produto set preco = 5000 where codproduto = %1;"
                                            "update produto set preco = 7 where codproduto = %2")
                                 .arg(a_, b_));
    exporta();
    // EXPECT_NE is used because a_ keeps whatever price it had before, and that price is not known
    // here.
    EXPECT_NE(preco(0, a_), QStringLiteral("5000"));
    EXPECT_EQ(preco(0, b_), QStringLiteral("7"));
    // The failing entry holds terminal 0's product version back, while terminal 1, which has no
    // constraint, reaches the central maximum.
    EXPECT_FALSE(produtoEmDia(0));
    EXPECT_TRUE(produtoEmDia(1));
    EXPECT_EQ(preco(1, a_), QStringLiteral("5000"));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("ExportaProduto ")));
    // The log text is streamed on failure so the actual lines can be seen next to the missing key.
    EXPECT_TRUE(textoLog().contains(QStringLiteral(" - CODPRODUTO:") + a_))
        << textoLog().toStdString();

    // Later changes keep arriving while the row keeps failing.
    apagaLog();
    central().executaSimples(
        QStringLiteral("update produto set preco = 8 where codproduto = %1").arg(b_));
    exporta();
    EXPECT_EQ(preco(0, b_), QStringLiteral("8"));
    EXPECT_TRUE(textoLog().contains(QStringLiteral(" - CODPRODUTO:") + a_));
    // The version stays behind even though a later change to b_ arrived in the same cycle.
    EXPECT_FALSE(produtoEmDia(0));

    // Once the terminal takes it, the table is current again.
    terminal(0).executaSimples(QStringLiteral("alter table produto drop constraint preco_limite"));
    apagaLog();
    exporta();
    EXPECT_EQ(preco(0, a_), QStringLiteral("5000"));
    EXPECT_TRUE(produtoEmDia(0));
    // An empty log shows that the retry applied a_ without a new failure.
    EXPECT_EQ(textoLog(), QString());
}

TEST_F(ExportFalhasTest, AFailingTableIsRetriedWhileTheTablesAfterItAdvance) {
    // The trigger refuses inserts and updates on grupo on terminal 0. The group change fails, but
    // the product change sent in the same cycle must still land.
    terminal(0).executaSimples(
        recusaTabela(QStringLiteral("grupo"), QStringLiteral("insert or update")));
    central().executaSimples(
        QStringLiteral("update grupo set descricao = 'NOVO GRUPO' where codgrupo = "
                       "(select min(codgrupo) from grupo);"
                       "update produto set preco = 9 where codproduto = %1")
            .arg(b_));
    exporta();
    // The group version stays strictly below central's maximum while the product version further
    // on reaches it.
    EXPECT_LT(versao(0, QStringLiteral("versao_grupo")),
              maximoCentral(QStringLiteral("offline_grupo")));
    EXPECT_TRUE(produtoEmDia(0));
    EXPECT_EQ(preco(0, b_), QStringLiteral("9"));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("ExportaGrupo ")));

    terminal(0).executaSimples(liberaTabela(QStringLiteral("grupo")));
    apagaLog();
    exporta();
    EXPECT_EQ(versao(0, QStringLiteral("versao_grupo")),
              maximoCentral(QStringLiteral("offline_grupo")));
    // A count of 1 shows that the retry wrote the group row once, after the trigger was removed.
    EXPECT_EQ(valor(terminal(0),
                    QStringLiteral("select count(*) from grupo where descricao = 'NOVO GRUPO'")),
              QStringLiteral("1"));
    EXPECT_EQ(textoLog(), QString());
}

TEST_F(ExportFalhasTest, AValueThatNeverConvertsIsShownWithoutWaitingAndItsRowIsNotWritten) {
    // "using null" empties every classe on terminal 0, and an integer column can never take the
    // central text 'MERCEARIA'. The error therefore goes to avisos_ at once rather than waiting
    // for a retry.
    terminal(0).executaSimples(
        QStringLiteral("alter table produto alter column classe type integer using null"));
    central().executaSimples(
        QStringLiteral("update produto set preco = 31, classe = 'MERCEARIA' where codproduto = %1")
            .arg(a_));
    exporta();
    // The warning names only the column. ui_.alertas staying empty shows that no alert was raised
    // for it.
    EXPECT_EQ(avisos_, QStringList{QStringLiteral("classe")});
    EXPECT_TRUE(ui_.alertas.empty());
    // preco comes before classe: a half-copied row would carry it.
    EXPECT_NE(preco(0, a_), QStringLiteral("31"));
    // Terminal 1 kept its original column type, so it takes the whole row, including the price.
    EXPECT_EQ(preco(1, a_), QStringLiteral("31"));
    EXPECT_FALSE(produtoEmDia(0));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("classe - CODPRODUTO:") + a_))
        << textoLog().toStdString();
}

// A product deleted centrally whose removal fails on the terminal.
struct CasoExclusao {
    const char* descricao;
    // The text may contain {a}, which the loop replaces with the product's code.
    const char*
        impede; // on the terminal, before the cycle (null: alteracaoquantidade refuses deletions)
    const char* libera;      // on the terminal, before the retry
    const char* contexto;    // the log entry's context
    const char* mensagem;    // start of its message
    bool avisa;              // the error is shown without waiting
    // This is kept as text because valor returns the count as a string.
    const char* produtoFica; // count of the product on the terminal after the failing cycle
};

TEST_F(ExportFalhasTest, AFailingDeletionKeepsTheVersionAndIsTriedAgain) {
    const CasoExclusao casos[] = {
        {"the product row itself (refusal logged)",
         "create table reserva (codproduto integer references produto (codproduto));"
         "insert into reserva values ({a})",
         "drop table reserva", "RecebeCheque", "TabProduto - ", false, "1"},
        {"one dependent-row statement", nullptr, nullptr, "ApagarVinculadosProduto",
         "ERROR:  recusado", true, "0"},
    };
    // Both cases share one fixture. The first case deletes its product centrally, so the next
    // min(codproduto) picks a different product.
    for (const CasoExclusao& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const QString a = valor(central(), QStringLiteral("select min(codproduto) from produto"));
        const auto sql = [&](const char* t) {
            return QString::fromUtf8(t).replace(QLatin1String("{a}"), a);
        };
        // This barcode is exported first so that terminal 0 holds a dependent codigobarra row,
        // which the deletion must remove even when another part fails.
        central().executaSimples(
            QStringLiteral("insert into codigobarra (codproduto, codigobarra) values (%1, 'X%1')")
                .arg(a));
        exporta();
        // Clearing here leaves only the failing cycle's log lines and warnings to check.
        apagaLog();
        avisos_.clear();
        terminal(0).executaSimples(caso.impede ? sql(caso.impede)
                                               : recusaTabela(QStringLiteral("alteracaoquantidade"),
                                                              QStringLiteral("delete")));
        // This row exists only on the terminal. The product's deletion must clear it, and the
        // refusal trigger makes that step raise.
        terminal(0).executaSimples(
            QStringLiteral("insert into alteracaoquantidade (codproduto) values (%1)").arg(a));
        // In the first case the reserva foreign key stops the product row itself, so the product
        // stays ("1"). In the second case the product goes ("0") but the refused dependent
        // statement still holds the version back.
        central().executaSimples(QStringLiteral("delete from produto where codproduto = ") + a);
        exporta();
        const QString contagem =
            QStringLiteral("select count(*) from produto where codproduto = ") + a;
        EXPECT_EQ(valor(terminal(0), contagem), QString::fromLatin1(caso.produtoFica));
        EXPECT_EQ(valor(terminal(0),
                        QStringLiteral("select count(*) from codigobarra where codproduto = ") + a),
                  QStringLiteral("0"))
            << "the other dependent rows still go";
        EXPECT_FALSE(produtoEmDia(0));
        EXPECT_TRUE(produtoEmDia(1));
        EXPECT_TRUE(textoLog().contains(QString::fromLatin1(caso.contexto) + QLatin1Char(' ')));
        EXPECT_TRUE(textoLog().contains(QLatin1Char(':') + QString::fromLatin1(caso.mensagem)));
        // Only the dependent-row failure shows a warning at once, as the avisa field says.
        EXPECT_EQ(!avisos_.isEmpty(), caso.avisa);
        EXPECT_TRUE(ui_.alertas.empty());

        terminal(0).executaSimples(
            caso.libera ? sql(caso.libera) : liberaTabela(QStringLiteral("alteracaoquantidade")));
        apagaLog();
        exporta();
        // After the obstacle is removed, the retry removes the product in both cases.
        EXPECT_EQ(valor(terminal(0), contagem), QStringLiteral("0"));
        EXPECT_TRUE(produtoEmDia(0));
        EXPECT_EQ(textoLog(), QString());
    }
}

// The tables whose failure lines say more than the table's name.
struct CasoTexto {
    const char* descricao;
    const char* tabela; // refuses the operation on the first terminal
    const char* operacao;
    const char* chave;   // the key the central change touches
    const char* central; // with {k}
    const char* contexto;
    const char* mensagem; // with {k}; the rest of the error's text stands at {e}
};

TEST_F(ExportFalhasTest, FailureLinesNameTheTerminalAndTheKey) {
    const CasoTexto casos[] = {
        {"customer", "cliente", "update", "select min(codcliente) from cliente",
         "update cliente set telefone = '0' where codcliente = {k}", "ExportaCliente - Caixa:1",
         "CodClienteExportando: {k} : ERROR:  recusado neste caixa{e}"},
        {"employee", "funcionario", "update", "select min(codfuncionario) from funcionario",
         "update funcionario set nome = 'X' where codfuncionario = {k}", "ExportaFuncionario",
         "ERROR:  recusado neste caixa{e} - CODFUNCIONARIO:{k} - CAIXA: 1"},
        {"barcode deletion (refusal logged)", "codigobarra", "delete",
         "select min(codcodigobarra) from codigobarra",
         "delete from codigobarra where codcodigobarra = {k}", "RecebeCheque",
         "TabCodigoBarra - ERROR:  recusado neste caixa{e}"},
    };
    for (const CasoTexto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const QString tabela = QString::fromLatin1(caso.tabela);
        // The key is read from central each time, so each case targets a row that exists at that
        // moment.
        const QString k = valor(central(), QString::fromLatin1(caso.chave));
        const auto comChave = [&](const char* t) {
            return QString::fromUtf8(t).replace(QLatin1String("{k}"), k);
        };
        // The log is cleared each time so indexOf below finds this case's line and not an earlier
        // one.
        apagaLog();
        terminal(0).executaSimples(recusaTabela(tabela, QString::fromLatin1(caso.operacao)));
        central().executaSimples(comChave(caso.central));
        exporta();
        // The trigger is removed right after the export because the next case recreates the same
        // function recusa.
        terminal(0).executaSimples(liberaTabela(tabela));
        const QString log = textoLog();
        // Splitting at {e} gives the text before and after the rest of the error. For the employee
        // case that is "ERROR:  recusado neste caixa" and " - CODFUNCIONARIO:k - CAIXA: 1". For
        // the customer and barcode cases the last part is empty, so only the first part really
        // gets checked.
        const QStringList partes = comChave(caso.mensagem).split(QStringLiteral("{e}"));
        const qsizetype inicio = log.indexOf(QString::fromLatin1(caso.contexto) + QLatin1Char(' '));
        ASSERT_GE(inicio, 0) << log.toStdString();
        // The line runs from its context to the next LogArquivo::separador() after it.
        const QString linha =
            log.mid(inicio, log.indexOf(LogArquivo::separador(), inicio) - inicio);
        EXPECT_TRUE(linha.contains(QLatin1Char(':') + partes.first())) << linha.toStdString();
        // trimmed drops trailing whitespace, such as a line break before the separator, before the
        // suffix is compared.
        EXPECT_TRUE(linha.trimmed().endsWith(partes.last())) << linha.toStdString();
    }
}

} // namespace
} // namespace qv::test
