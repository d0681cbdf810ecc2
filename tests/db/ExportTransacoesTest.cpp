#include "support/ExportCenario.h"

#include "connections/TDM1.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QElapsedTimer>
#include <atomic>

namespace qv::test {
namespace {

// A price change in a back-office transaction that is still open when the
// cycle reads the maxima, while a later change has already committed.
class ExportTransacoesTest : public ExportCenarioTest {
protected:
    void SetUp() override {
        ExportCenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        primeiraExportacao();
        if (HasFatalFailure()) return;
        aberta_.defineParametros(parametros());
        aberta_.conecta();
        aberta_.executaSimples(
            QStringLiteral("begin; update produto set preco = 55 where codproduto = %1").arg(a_));
        central().executaSimples(
            QStringLiteral("update produto set preco = 66 where codproduto = %1").arg(b_));
    }
    void confirmaAberta() {
        if (!confirmada_) aberta_.executaSimples(QStringLiteral("commit"));
        confirmada_ = true;
    }
    // Both terminals hold the product at that price, their product version
    // at the central maximum, and the cycle logged nothing.
    void produtoAtual(const QString& codproduto, const QString& precoEsperado) {
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(preco(i, codproduto), precoEsperado) << "terminal " << i;
            EXPECT_EQ(versao(i, QStringLiteral("versao_produto")),
                      maximoCentral(QStringLiteral("offline_produto")));
        }
        EXPECT_EQ(textoLog(), QString());
    }
    db::Connection aberta_{QStringLiteral("retaguarda")};
    bool confirmada_ = false;
};

TEST_F(ExportTransacoesTest, TheCycleWaitsForATransactionOpenAtTheMaxima) {
    ajustes_.limiteTransacoesAbertasMs = 20000;
    ui_.aoProcessarMensagens = [this] { confirmaAberta(); };
    QElapsedTimer relogio;
    relogio.start();
    exporta();
    EXPECT_LT(relogio.elapsed(), 10000) << "waited for the bound, not for the transaction";
    produtoAtual(a_, QStringLiteral("55"));
    produtoAtual(b_, QStringLiteral("66"));
}

// Committed after the first terminal's passes read the change log:
// had that terminal's version advanced past the change, it would never get it.
// Only the product version waits: a group changed meanwhile advances.
TEST_F(ExportTransacoesTest, AtTheBoundThePassesRunButTheWrittenTablesVersionWaits) {
    ajustes_.limiteTransacoesAbertasMs = 300;
    const long long antes = versao(0, QStringLiteral("versao_produto"));
    central().executaSimples(QStringLiteral("update grupo set descricao = descricao || ' *' "
                                            "where codgrupo = (select min(codgrupo) from grupo)"));
    ui_.aoMostrarStatus = [this](const QString& texto) {
        if (texto == QStringLiteral("Salvando Versões")) confirmaAberta();
    };
    exporta();
    ASSERT_TRUE(confirmada_);
    EXPECT_EQ(preco(0, b_), QStringLiteral("66"));
    EXPECT_NE(preco(0, a_), QStringLiteral("55"));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(versao(i, QStringLiteral("versao_produto")), antes);
        EXPECT_EQ(versao(i, QStringLiteral("versao_grupo")),
                  maximoCentral(QStringLiteral("offline_grupo")));
    }
    EXPECT_TRUE(textoLog().startsWith(QStringLiteral("ExecutaExportacao ")));
    EXPECT_TRUE(textoLog().contains(QStringLiteral(":Transação aberta há ")))
        << textoLog().toStdString();
    EXPECT_TRUE(textoLog().contains(QStringLiteral(" gravando em offline_produto ")))
        << textoLog().toStdString();

    apagaLog();
    exporta();
    produtoAtual(a_, QStringLiteral("55"));
}

// A nightly batch on a table without a change log, and a report filling a
// temporary table, both still open at the maxima: they cannot add entries,
// so nothing waits for them and every version advances.
TEST_F(ExportTransacoesTest, ATransactionThatWroteNoChangeLogHoldsNoVersionBack) {
    confirmaAberta();
    central().executaSimples(QStringLiteral("create table lote_noturno (n integer)"));
    aberta_.executaSimples(
        QStringLiteral("begin; insert into lote_noturno values (1); "
                       "create temp table relatorio as select codproduto, preco from produto"));
    central().executaSimples(
        QStringLiteral("update produto set preco = 77 where codproduto = %1").arg(b_));
    ajustes_.limiteTransacoesAbertasMs = 5000;
    QElapsedTimer relogio;
    relogio.start();
    exporta();
    EXPECT_LT(relogio.elapsed(), 4000) << "waited for a transaction that wrote no change log";
    produtoAtual(b_, QStringLiteral("77"));
    aberta_.executaSimples(QStringLiteral("rollback"));
}

// A central server older than 13 has none of the pg_snapshot / xid8
// functions (and one older than 10 no txid_status): with them renamed away
// in this database, the maxima are read and waited for all the same.
TEST_F(ExportTransacoesTest, TheMaximaNeedNoFunctionNewerThanTheOldestServer) {
    central().executaSimples(QStringLiteral(
        "do $$ declare f regprocedure; begin "
        "for f in select p.oid from pg_proc p where p.pronamespace = 'pg_catalog'::regnamespace "
        "and p.proname in "
        "('pg_current_snapshot', 'pg_snapshot_xip', 'pg_snapshot_xmin', 'pg_snapshot_xmax', "
        "'pg_visible_in_snapshot', 'pg_xact_status', 'pg_current_xact_id', "
        "'pg_current_xact_id_if_assigned', "
        "'pg_xact_commit_timestamp_origin', 'txid_status', 'txid_current_if_assigned') loop "
        "execute format('alter function %s rename to %I', f, 'ausente_' || (select proname from "
        "pg_proc where oid = f)); "
        "end loop; "
        "alter type pg_catalog.pg_snapshot rename to ausente_pg_snapshot; end $$"));
    ASSERT_THROW(central().executa(QStringLiteral("select pg_current_snapshot()")), db::DbError);
    // A new session: statements prepared in the first cycle keep the functions they named.
    dm_->ZConnection1.desconecta();
    ajustes_.limiteTransacoesAbertasMs = 20000;
    ui_.aoProcessarMensagens = [this] { confirmaAberta(); };
    exporta();
    EXPECT_TRUE(confirmada_) << "the open product change was not waited for";
    produtoAtual(a_, QStringLiteral("55"));
}

using ExportRecargaTest = ExportCenarioTest;

// A reference table whose reload fails on the terminal keeps its old rows:
// emptying and loading are one transaction.
struct CasoReferencia {
    const char* tabela;
    const char* mudanca; // central
    const char* versao;  // version column; null for ncm
    const char* exportador;
};

TEST_F(ExportRecargaTest, AFailedReloadOfAReferenceTableKeepsTheTerminalsRows) {
    exporta();
    ASSERT_EQ(textoLog(), QString());
    const CasoReferencia casos[] = {
        {"rt_cst",
         "update rt_cst set descricaocst = 'REVISTA' where id = (select min(id) from rt_cst)",
         "versao_rt_cst", "ExportaRT_CST"},
        {"ncm", "update ncm set cest = '1234567' where codncm = (select min(codncm) from ncm)",
         nullptr, "ExportaNCM"},
    };
    for (const CasoReferencia& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        const QString tabela = QString::fromLatin1(caso.tabela);
        const QString conteudo = QStringLiteral("select * from ") + tabela;
        const QString antes = impressao(terminal(0), conteudo);
        apagaLog();
        // A column the central table lacks and the load cannot fill.
        terminal(0).executaSimples(
            QStringLiteral("alter table %1 add column obrigatoria integer not null default 0;"
                           "alter table %1 alter column obrigatoria drop default")
                .arg(tabela));
        central().executaSimples(QString::fromLatin1(caso.mudanca));
        exporta();
        EXPECT_EQ(impressao(terminal(0), conteudo, {QStringLiteral("obrigatoria")}), antes);
        EXPECT_EQ(impressao(terminal(1), conteudo), impressao(central(), conteudo));
        const QString log = textoLog();
        EXPECT_TRUE(log.contains(QStringLiteral("CopiaTabela ")) &&
                    log.contains(QStringLiteral(":%1 - ").arg(tabela)))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromLatin1(caso.exportador) + QLatin1Char(' ')));
        if (caso.versao) {
            EXPECT_LT(versao(0, QString::fromLatin1(caso.versao)),
                      versao(1, QString::fromLatin1(caso.versao)));
        }
    }
}

// A full reload of cfop empties aliquotaecf too, and one of promocao empties
// promocaoproduto: the child table is whole again after the same cycle, even
// though its own version said it was current.
TEST_F(ExportRecargaTest, AParentsFullReloadLeavesItsChildTableWhole) {
    exporta();
    const struct {
        const char* pai;
        const char* filha;
    } casos[] = {{"cfop", "aliquotaecf"}, {"promocao", "promocaoproduto"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pai);
        const QString filha = QStringLiteral("select * from ") + QLatin1String(caso.filha);
        ASSERT_FALSE(impressao(central(), filha).startsWith(QLatin1String("0:")));
        terminal(0).executaSimples(
            QStringLiteral("update caixa set versao_%1 = -1 where codcaixa = %2")
                .arg(QLatin1String(caso.pai))
                .arg(caixa(0).codcaixa));
        exporta();
        EXPECT_EQ(impressao(terminal(0), filha), impressao(central(), filha));
        EXPECT_EQ(
            impressao(terminal(0), QStringLiteral("select * from ") + QLatin1String(caso.pai)),
            impressao(central(), QStringLiteral("select * from ") + QLatin1String(caso.pai)));
        EXPECT_EQ(versao(0, QStringLiteral("versao_") + QLatin1String(caso.filha)),
                  versao(1, QStringLiteral("versao_") + QLatin1String(caso.filha)));
        EXPECT_EQ(textoLog(), QString());
    }
}

// The terminal's own caixa row (its versions and its screen and PIN pad
// settings) and its fiscal series survive a full reload that breaks off
// after the emptying: a row the terminal refuses, or a stop asked for
// between two rows.
TEST_F(ExportRecargaTest, AFullReloadThatBreaksOffKeepsTheTerminalsOwnRows) {
    exporta();
    ASSERT_EQ(textoLog(), QString());
    enum class Falha { Recusa, Parada };
    const struct {
        const char* tabela;
        const char* chave;
        Falha falha;
    } casos[] = {{"caixa", "codcaixa", Falha::Recusa},
                 {"modeloserie", "codmodeloserie", Falha::Recusa},
                 {"modeloserie", "codmodeloserie", Falha::Parada}};
    const QString proprio = QString::number(caixa(0).codcaixa);
    terminal(0).executaSimples(
        QStringLiteral("create function recusa_recarga() returns trigger language plpgsql as "
                       "$$ begin raise exception 'linha recusada'; end $$"));
    const QString ajustes =
        QStringLiteral("select portapinpad, largura_item from caixa where codcaixa = ") + proprio;
    std::atomic<bool> parar{false};
    ajustes_.interrompe = &parar;
    for (const auto& caso : casos) {
        const QString tabela = QString::fromLatin1(caso.tabela);
        SCOPED_TRACE(caso.tabela +
                     std::string(caso.falha == Falha::Parada ? " parada" : " recusa"));
        const QString conteudo = QStringLiteral("select * from ") + tabela;
        const QStringList versoes{QStringLiteral("ultimaatualizacao"),
                                  QStringLiteral("versao_") + tabela};
        // A reload that completes puts these back to the defaults; one that breaks off must not.
        terminal(0).executaSimples(
            QStringLiteral(
                "update caixa set portapinpad = 'COM7', largura_item = 42 where codcaixa = ") +
            proprio);
        const QString ajustesAntes = impressao(terminal(0), ajustes);
        ASSERT_GE(valor(terminal(0), QStringLiteral("select count(*) from ") + tabela).toInt(), 1);
        const QString antes = impressao(terminal(0), conteudo, versoes);
        apagaLog();
        terminal(0).executaSimples(
            QStringLiteral("update caixa set versao_%1 = -1 where codcaixa = %2")
                .arg(tabela, proprio));
        if (caso.falha == Falha::Recusa) {
            // The last row the reload writes is refused.
            const QString ultima =
                tabela == QLatin1String("caixa")
                    ? proprio
                    : valor(central(),
                            QStringLiteral("select max(codmodeloserie) from modeloserie"));
            terminal(0).executaSimples(
                QStringLiteral("create trigger recusa before insert on %1 for each row "
                               "when (new.%2 = %3) execute procedure recusa_recarga()")
                    .arg(tabela, QLatin1String(caso.chave), ultima));
        } else {
            ui_.aoAvancarProgresso = [&] { parar = true; };
        }
        exporta();
        ui_.aoAvancarProgresso = nullptr;
        parar = false;
        terminal(0).executaSimples(QStringLiteral("drop trigger if exists recusa on ") + tabela);
        EXPECT_EQ(impressao(terminal(0), conteudo, versoes), antes);
        EXPECT_EQ(impressao(terminal(0), ajustes), ajustesAntes);
        if (caso.falha == Falha::Recusa) {
            EXPECT_TRUE(textoLog().contains(QStringLiteral("linha recusada")))
                << textoLog().toStdString();
        }
        // Once the terminal takes the rows again, the next cycle loads them.
        apagaLog();
        exporta();
        EXPECT_EQ(textoLog(), QString());
        EXPECT_EQ(versao(0, QStringLiteral("versao_") + tabela),
                  versao(1, QStringLiteral("versao_") + tabela));
        EXPECT_EQ(
            impressao(terminal(0),
                      QStringLiteral("select %1 from %2").arg(QLatin1String(caso.chave), tabela)),
            impressao(central(), QStringLiteral("select %1 from %2%3")
                                     .arg(QLatin1String(caso.chave), tabela,
                                          tabela == QLatin1String("caixa")
                                              ? QStringLiteral(" where codcaixa = ") + proprio
                                              : QString())));
    }
}

} // namespace
} // namespace qv::test
