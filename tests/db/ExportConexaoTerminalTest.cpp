#include "support/ExportCenario.h"
#include "support/RetransmissorTcp.h"

#include "connections/TDM1.h"
#include "db/Connection.h"
#include "visita/CaixasMudos.h"
#include "visita/VisitaCaixas.h"

#include <QElapsedTimer>

namespace qv::test {
namespace {

class ExportConexaoTerminalTest : public ExportCenarioTest {
protected:
    // Entries in all change logs of a database.
    static QString entradasDosLogs(db::Connection& c) {
        return valor(
            c, QStringLiteral(
                   "select coalesce(sum((xpath('/row/n/text()', query_to_xml(format('select "
                   "count(*) as n "
                   "from %I', tablename), false, true, '')))[1]::text::bigint), 0) from pg_tables "
                   "where schemaname = 'public' and tablename like 'offline\\_%'"));
    }
};

// The program's terminal connection marks its session as the sync, so a
// terminal's change logs never fill with the program's own loads; the central
// connection never carries the mark, so what is written there (by the import
// too) still reaches every terminal.
TEST_F(ExportConexaoTerminalTest, OnlyTheTerminalConnectionSkipsTheChangeLog) {
    // What the sample store wrote on the terminals itself.
    const QString daLoja[] = {entradasDosLogs(terminal(0)), entradasDosLogs(terminal(1))};
    primeiraExportacao();
    ASSERT_FALSE(HasFatalFailure());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(valor(terminal(i), QStringLiteral("select count(*) from produto")),
                  QStringLiteral("0"));
        EXPECT_EQ(entradasDosLogs(terminal(i)), daLoja[i]) << "terminal " << i;
    }

    TRegistroCaixa primeiro;
    primeiro.ip = caixa(0).ip;
    primeiro.nomedb = caixa(0).nomedb;
    ASSERT_FALSE(ConectaBancoPDV(dm_->ConPDV, dm_->configuracoes(), primeiro, nullptr));
    const struct {
        const char* caso;
        db::Connection* escreve;
        db::Connection* le; // a session of the same database
        const char* marca;
        bool registra;
    } casos[] = {
        {"the terminal connection", &dm_->ConPDV, &terminal(0), "on", false},
        {"another session on the terminal", &terminal(0), &terminal(0), "<null>", true},
        {"the central connection", &dm_->ZConnection1, &central(), "<null>", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_EQ(valor(*caso.escreve,
                        QStringLiteral("current_setting('quorvante.sincronizacao', true)")),
                  QString::fromLatin1(caso.marca));
        const QString antes =
            valor(*caso.le, QStringLiteral("select count(*) from offline_produto"));
        caso.escreve->executa(
            QStringLiteral("update produto set preco = preco + 1 where codproduto = :c"),
            {{QStringLiteral("c"), a_}});
        const QString depois =
            valor(*caso.le, QStringLiteral("select count(*) from offline_produto"));
        EXPECT_EQ(antes != depois, caso.registra)
            << antes.toStdString() << " -> " << depois.toStdString();
    }
}

// A terminal that stops answering in the middle of a statement, as with a
// cable pulled after the connect: no answer, no acknowledgement, no reset.
class ExportTerminalMudoTest : public ExportConexaoTerminalTest {
protected:
    ExportTerminalMudoTest() { tempoLimite_ = 2; }
};

// It is marked for the rest of the run: a later step of the run does not
// try it again; the next run does.
TEST_F(ExportTerminalMudoTest, ItsStatementFailsWithinTheTimeLimitAndTheNextTerminalIsExported) {
    CaixasMudos mudos;
    ajustes_.mudos = &mudos;
    const db::ConnectionParams p = parametros();
    RetransmissorTcp rede(p.porta, p.servidor, p.porta);
    central().executa(
        QStringLiteral("update caixa set ip = :ip where codcaixa = :c"),
        {{QStringLiteral("ip"), rede.endereco()}, {QStringLiteral("c"), caixa(0).codcaixa}});
    bool cortado = false;
    ui_.aoMostrarStatus = [&](const QString& texto) {
        if (!cortado && texto == QStringLiteral("Exportando Produto")) {
            cortado = true;
            rede.corta();
        }
    };
    QElapsedTimer relogio;
    relogio.start();
    exporta();
    const qint64 ms = relogio.elapsed();
    ASSERT_TRUE(cortado);
    EXPECT_GE(rede.conexoes(), 1) << "the terminal was not reached through the relay";
    // Two seconds without an acknowledgement; the relay itself gives up at 60.
    EXPECT_LT(ms, 20000) << "the statement waited for the relay to give up";

    const QString log = textoLog();
    EXPECT_TRUE(log.startsWith(QStringLiteral("ExportaProduto "))) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("\n---")), 1)
        << "the terminal's remaining steps are skipped: " << log.toStdString();
    EXPECT_EQ(
        valor(central(),
              QStringLiteral("select datahoraexportacao is null from caixa where codcaixa = %1")
                  .arg(caixa(0).codcaixa)),
        QStringLiteral("true"));
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) from produto")),
              QStringLiteral("0"));
    // The next terminal gets everything.
    EXPECT_EQ(versao(1, QStringLiteral("versao_produto")),
              maximoCentral(QStringLiteral("offline_produto")));
    EXPECT_EQ(versao(1, QStringLiteral("versao_rt_cclasstrib")),
              maximoCentral(QStringLiteral("offline_rt_cclasstrib")));
    EXPECT_EQ(
        valor(central(),
              QStringLiteral("select datahoraexportacao is null from caixa where codcaixa = %1")
                  .arg(caixa(1).codcaixa)),
        QStringLiteral("false"));

    ASSERT_TRUE(mudos.motivo(caixa(0).codcaixa));
    EXPECT_FALSE(mudos.motivo(caixa(1).codcaixa));
    const int conexoes = rede.conexoes();
    apagaLog();
    exporta();
    EXPECT_EQ(rede.conexoes(), conexoes) << "a later step of the run tried it again";
    EXPECT_EQ(textoLog(), QString());
    // The next run connects again (and, the cable still out, waits for it).
    CaixasMudos outraRodada;
    ajustes_.mudos = &outraRodada;
    exporta();
    EXPECT_TRUE(textoLog().startsWith(QStringLiteral("ConectaBancoPDV IP: ") + rede.endereco()))
        << textoLog().toStdString();
}

} // namespace
} // namespace qv::test
