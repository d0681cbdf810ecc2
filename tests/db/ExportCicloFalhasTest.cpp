/*
 * Tests how an export cycle behaves when a terminal or the central database fails, on the scenario
 * ExportCenarioTest builds: a central database plus terminal databases, each with its central
 * caixa row. Each test breaks something on one side and runs exporta(). It then checks the log
 * text, each terminal's stored versions against the central maxima, and whether the central caixa
 * row got an export time. A failing terminal costs one log entry and no export time while the
 * others carry on; the central connection dropping ends the cycle.
 */
#include "support/ExportCenario.h"

#include "connections/TDM1.h"
#include "db/Connection.h"
#include "db/DbError.h"

namespace qv::test {
namespace {

class ExportCicloFalhasTest : public ExportCenarioTest {
protected:
    // Answers "true" or "false" as text: whether the central caixa row has an export time.
    QString exportadoEm(long long codcaixa) {
        return valor(
            central(),
            QStringLiteral("select datahoraexportacao is not null from caixa where codcaixa = %1")
                .arg(codcaixa));
    }
};

TEST_F(ExportCicloFalhasTest, AnUnreachableTerminalIsSkippedWithOneLogLine) {
    // The new terminal reuses terminal 0's model, so the export selects it like the scenario
    // terminals.
    const QString serie =
        valor(central(), QStringLiteral("select codmodeloserie from caixa where codcaixa = %1")
                             .arg(caixa(0).codcaixa));
    const QString desligado =
        central()
            .executa(QStringLiteral(
                         "insert into caixa (numerocaixa, codmodeloserie, ip, pdvoffline, nomedb) "
                         "values ('15', %1, '127.0.0.9', true, 'pdv_desligado') returning codcaixa")
                         .arg(serie))
            .texto(0, 0);
    exporta();
    const QString log = textoLog();
    // One ConectaBancoPDV line for the unreachable terminal, and the "\n---" count shows the whole
    // log holds a single entry.
    EXPECT_EQ(log.count(QStringLiteral("ConectaBancoPDV IP: 127.0.0.9 NOMEDB: pdv_desligado ")), 1)
        << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("\n---")), 1) << "one entry only";
    EXPECT_EQ(exportadoEm(desligado.toLongLong()), QStringLiteral("false"));
    // Both scenario terminals still export and reach the central product maximum.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(exportadoEm(caixa(i).codcaixa), QStringLiteral("true"));
        EXPECT_EQ(versao(i, QStringLiteral("versao_produto")),
                  maximoCentral(QStringLiteral("offline_produto")));
    }
}

// A terminal skipped whole, with one log line: nothing exported, no export
// time; the other terminal goes on.
struct CasoIgnorado {
    const char* descricao;
    const char* noTerminal;
    const char* inicioLog;
};

class ExportTerminalIgnoradoTest : public ExportCicloFalhasTest,
                                   public ::testing::WithParamInterface<CasoIgnorado> {};

// After the export, terminal 0 holds no customers and lacks an export time, while terminal 1 has
// one.
TEST_P(ExportTerminalIgnoradoTest, NothingIsExportedToIt) {
    terminal(0).executaSimples(
        QString::fromLatin1(GetParam().noTerminal)
            .replace(QLatin1String("{c}"), QString::number(caixa(0).codcaixa)));
    exporta();
    EXPECT_TRUE(textoLog().startsWith(QString::fromLatin1(GetParam().inicioLog)))
        << textoLog().toStdString();
    EXPECT_EQ(textoLog().count(QLatin1String("\n---")), 1);
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) from cliente")),
              QStringLiteral("0"));
    EXPECT_EQ(exportadoEm(caixa(0).codcaixa), QStringLiteral("false"));
    EXPECT_EQ(exportadoEm(caixa(1).codcaixa), QStringLiteral("true"));
}

// Unreadable versions: the column becomes text holding 'x', so the failure shows at
// CarregaVersoes. Dropping a column the export writes fails at ExecutaExportacao for caixa 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, ExportTerminalIgnoradoTest,
    ::testing::Values(CasoIgnorado{"VersionsThatCannotBeRead",
                                   "insert into caixa (codcaixa, versao_produto) values ({c}, -1);"
                                   "alter table caixa alter column versao_produto type text; "
                                   "update caixa set versao_produto = 'x'",
                                   "CarregaVersoes "},
                      CasoIgnorado{"ASchemaWithoutAColumnTheExportWrites",
                                   "alter table produto drop column preco",
                                   "ExecutaExportacao - Caixa:1 "}),
    [](const ::testing::TestParamInfo<CasoIgnorado>& caso) {
        // Test names come from descricao, so each must stay a valid identifier.
        return std::string(caso.param.descricao);
    });

// Without its own caixa row (its full reload failed) a terminal's versions
// are not saved anywhere: the next cycle reloads, and creates the row.
TEST_F(ExportCicloFalhasTest, VersionsOfATerminalWithoutItsOwnRowAreNotSaved) {
    // "not valid" skips checking existing rows but binds new ones, so the terminal can never
    // insert its own caixa row.
    terminal(0).executaSimples(QStringLiteral(
        "alter table caixa add constraint sem_caixa check (codcaixa < 0) not valid"));
    exporta();
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) from caixa")),
              QStringLiteral("0"));
    // The failed reload is logged under ExportaCaixa and no versions are saved, though products
    // still arrive.
    EXPECT_TRUE(textoLog().startsWith(QStringLiteral("ExportaCaixa "))) << textoLog().toStdString();
    EXPECT_FALSE(textoLog().contains(QStringLiteral("SalvaVersoes")));
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) > 0 from produto")),
              QStringLiteral("true"));

    terminal(0).executaSimples(QStringLiteral("alter table caixa drop constraint sem_caixa"));
    // The log is cleared so the second cycle can be required to log nothing at all.
    apagaLog();
    exporta();
    EXPECT_EQ(textoLog(), QString());
    EXPECT_EQ(versao(0, QStringLiteral("versao_produto")),
              maximoCentral(QStringLiteral("offline_produto")));
}

// The central database goes away while the first terminal's customers are
// being sent: its remaining tables fail and are logged, its versions are
// saved with those tables where they were, and the cycle ends with the error
// of the export time; the second terminal waits for the next cycle.
TEST_F(ExportCicloFalhasTest, TheCentralDatabaseDroppingMidTerminalEndsTheCycle) {
    db::Connection admin(QStringLiteral("admin-teste"));
    admin.defineParametros(parametrosServidor());
    admin.conecta();
    // The backend pid of the central connection, ended later from admin.
    const QString pid = valor(dm_->ZConnection1, QStringLiteral("select pg_backend_pid()"));
    bool derrubado = false;
    // Runs once, when the customer export starts. The central database stops accepting connections
    // and its session is ended, so reconnects fail too.
    ui_.aoMostrarStatus = [&](const QString& texto) {
        if (derrubado || texto != QStringLiteral("Exportando Clientes")) return;
        derrubado = true;
        admin.executaSimples(
            QStringLiteral("alter database \"%1\" allow_connections false").arg(banco()));
        admin.executaSimples(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    };
    EXPECT_THROW(exporta(), db::DbError);
    // Reopened before the ASSERT, so an early return still leaves the database usable for later
    // tests.
    admin.executaSimples(
        QStringLiteral("alter database \"%1\" allow_connections true").arg(banco()));
    ASSERT_TRUE(derrubado);

    // The caixa table went out before the drop, so its version reaches the central maximum;
    // customers and later tables stay at -1.
    EXPECT_EQ(versao(0, QStringLiteral("versao_caixa")),
              maximoCentral(QStringLiteral("offline_caixa")));
    EXPECT_EQ(versao(0, QStringLiteral("versao_cliente")), -1);
    EXPECT_EQ(versao(0, QStringLiteral("versao_rt_cclasstrib")), -1);
    const QString log = textoLog();
    for (const char* contexto :
         {"ExportaCliente - Caixa:1 ", "ExportaProduto ", "ExportaRT_CclassTrib "})
        EXPECT_TRUE(log.contains(QLatin1String(contexto))) << contexto;
    EXPECT_FALSE(log.contains(QLatin1String("SalvaVersoes")));
    // Terminal 1 was never reached in this cycle.
    EXPECT_EQ(valor(terminal(1), QStringLiteral("select count(*) from caixa")),
              QStringLiteral("0"));
    EXPECT_NE(ui_.status.last(), QString()) << "the status line stays as the failure left it";
}

} // namespace
} // namespace qv::test
