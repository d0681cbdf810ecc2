#include "ConferenciaApoio.h"
#include "support/ExportCenario.h"

#include "connections/TravaCentral.h"
#include "db/Connection.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace qv::test {
namespace {

// The sample store exported to two fresh terminals, and an arquivo.ini for
// the command line that points at the same databases.
class CadastrosTest : public ExportCenarioTest {
protected:
    void SetUp() override {
        ExportCenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ajustes(0);
        primeiraExportacao();
    }

    void ajustes(int esperaRecomparacaoMs, int esperaTravaMs = 60000) {
        escreveIniConferencia(pasta_.path(), parametros(), parametros().banco);
        QFile ini(pasta_.path() + QStringLiteral("/arquivo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(
            QStringLiteral("[conferencia]\nesperaRecomparacaoMs=%1\n[ciclo]\nesperaTravaMs=%2\n")
                .arg(esperaRecomparacaoMs)
                .arg(esperaTravaMs)
                .toUtf8());
    }

    SaidaConferencia confere(const QStringList& extra = {}) {
        return rodaConferencia(pasta_.path(), QStringList{QStringLiteral("--cadastros")} + extra);
    }
    // The report's lines about tables (not the summaries).
    static QStringList tabelas(const SaidaConferencia& s) {
        QStringList t;
        for (const QString& l : s.linhas)
            if (!l.contains(QLatin1String("tabela(s) conferida(s)")) &&
                !l.startsWith(QLatin1String("Resumo:")))
                t << l;
        return t;
    }
    QString nome(size_t i) const { return QStringLiteral("Caixa ") + caixa(i).numerocaixa; }
    QString logDaConferencia() const {
        QFile f(pasta_.path() + QStringLiteral("/QuorvanteRevezezidiDAR.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir pasta_;
};

TEST_F(CadastrosTest, AfterAFullExportEveryTableMatches) {
    const SaidaConferencia s = confere();
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(
        s.linhas,
        (QStringList{
            nome(0) + QStringLiteral(": 25 tabela(s) conferida(s), 0 com diferença, 0 aguardando o "
                                     "próximo ciclo, 0 não conferida(s)"),
            nome(1) + QStringLiteral(": 25 tabela(s) conferida(s), 0 com diferença, 0 aguardando o "
                                     "próximo ciclo, 0 não conferida(s)"),
            QStringLiteral(
                "Resumo: 2 caixa(s), 0 com diferença, 0 não conferido(s): os cadastros dos "
                "caixas conferem.")}));
}

// A change that no change-log entry announces, and the report line it gives
// on terminal 0 (after the terminal's name and the table).
struct Desvio {
    const char* nome;
    bool noTerminal; // else on the central database, behind its triggers
    const char* sql;
    const char* tabela;
    const char* detalhe; // the end of the line
};

class CadastrosDesvioTest : public CadastrosTest, public ::testing::WithParamInterface<Desvio> {
protected:
    void aplica(const Desvio& d) {
        QString sql = QString::fromUtf8(d.sql).replace(QStringLiteral(":a"), a_);
        if (d.noTerminal) {
            terminal(0).executa(sql);
            return;
        }
        // Written as a data-only restore would: no trigger, no entry.
        central().executa(QStringLiteral("set session_replication_role = replica"));
        central().executa(sql);
        central().executa(QStringLiteral("set session_replication_role = origin"));
    }
};

TEST_P(CadastrosDesvioTest, IsReportedAndRepairedByTheNextCycle) {
    const Desvio& d = GetParam();
    aplica(d);
    const QString linha =
        nome(0) + QLatin1Char(' ') + QLatin1String(d.tabela) + QStringLiteral(" DIFERENÇA: ");
    const SaidaConferencia antes = confere();
    EXPECT_EQ(antes.codigo, 1);
    const QStringList t = tabelas(antes);
    ASSERT_GE(t.size(), 1) << antes.linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(t[0].startsWith(linha)) << t[0].toStdString();
    EXPECT_TRUE(t[0].endsWith(QString::fromUtf8(d.detalhe))) << t[0].toStdString();
    // A central change reaches both terminals' reports; one on the terminal only its own.
    EXPECT_EQ(t.size(), d.noTerminal ? 1 : 2) << t.join(QLatin1Char('\n')).toStdString();

    const QString coluna = QStringLiteral("versao_") + QLatin1String(d.tabela);
    const long long versao = ExportCenarioTest::versao(0, coluna);
    const SaidaConferencia reparo = confere({QStringLiteral("--reparar")});
    EXPECT_EQ(reparo.codigo, 1);
    const QString textoReparo =
        QStringLiteral("%1 %2 REPARO: %3 de %4 para -1: o próximo ciclo recarrega a tabela inteira")
            .arg(nome(0), QLatin1String(d.tabela), coluna)
            .arg(versao);
    EXPECT_TRUE(reparo.linhas.contains(textoReparo))
        << reparo.linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ExportCenarioTest::versao(0, coluna), -1);
    EXPECT_TRUE(logDaConferencia().contains(QStringLiteral("ConfereCadastros - Caixa:") +
                                            caixa(0).numerocaixa));
    EXPECT_TRUE(
        logDaConferencia().contains(QLatin1String(d.tabela) + QStringLiteral(": ") + coluna));

    exporta();
    const SaidaConferencia depois = confere();
    EXPECT_EQ(depois.codigo, 0) << depois.linhas.join(QLatin1Char('\n')).toStdString();
}

const Desvio kDesvios[] = {
    {"PrecoAlteradoNoCaixa", true, "update produto set preco = preco + 1 where codproduto = :a",
     "produto", "1 diferente(s), 0 só no caixa, 0 só na central"},
    {"CodigoBarraApagadoNoCaixa", true,
     "delete from codigobarra where codcodigobarra = (select min(codcodigobarra) from codigobarra)",
     "codigobarra", "0 diferente(s), 0 só no caixa, 1 só na central"},
    {"LimiteAlteradoNoCaixa", true,
     "update cliente set limitecalculado = limitecalculado - 1 where codcliente = (select "
     "min(codcliente) from cliente)",
     "cliente", "1 diferente(s), 0 só no caixa, 0 só na central"},
    {"DescricaoAlteradaNaCentralSemGatilho", false,
     "update produto set descricao = 'SEM GATILHO' where codproduto = :a", "produto",
     "1 diferente(s), 0 só no caixa, 0 só na central"},
    {"SetorNovoNaCentralSemGatilho", false,
     "insert into setor (codsetor, descricao) values ((select max(codsetor) + 1 from setor), 'SEM "
     "GATILHO')",
     "setor", "0 diferente(s), 0 só no caixa, 1 só na central"},
};

INSTANTIATE_TEST_SUITE_P(Desvios, CadastrosDesvioTest, ::testing::ValuesIn(kDesvios),
                         [](const ::testing::TestParamInfo<Desvio>& i) {
                             return std::string(i.param.nome);
                         });

// What the terminal may hold apart from the central database: the columns it
// keeps for itself, a floor it raised, and the 0 the copy writes for NULL.
struct Tolerado {
    const char* nome;
    const char* sqlCentral; // with triggers: the next cycle sends it
    const char* sqlTerminal;
};

class CadastrosToleradoTest : public CadastrosTest,
                              public ::testing::WithParamInterface<Tolerado> {};

TEST_P(CadastrosToleradoTest, IsNoDifference) {
    const Tolerado& t = GetParam();
    if (*t.sqlCentral) {
        central().executa(QString::fromUtf8(t.sqlCentral).replace(QStringLiteral(":a"), a_));
        exporta();
    }
    if (*t.sqlTerminal)
        terminal(0).executa(QString::fromUtf8(t.sqlTerminal)
                                .replace(QStringLiteral(":a"), a_)
                                .replace(QStringLiteral(":c"), QString::number(caixa(0).codcaixa)));
    const SaidaConferencia s = confere();
    EXPECT_EQ(s.codigo, 0) << s.linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tabelas(s), QStringList());
}

const Tolerado kTolerados[] = {
    // The central NULL reaches the terminal through the record copy as 0.
    {"PrecoMinimoNuloNaCentral", "update produto set precominimo = null where codproduto = :a", ""},
    {"PrecoMinimoNuloNoCaixa", "update produto set precominimo = 0 where codproduto = :a",
     "update produto set precominimo = null where codproduto = :a"},
    {"TefIpDoCaixa", "", "update configuracao2 set tef_ip = '10.1.1.1'"},
    {"NumeracaoAdiante", "", "update modeloserie set numeroinicionf = numeroinicionf + 50"},
    {"DiaAbertoNoCaixa", "", "update caixa set diaaberto = true, status = 'A' where codcaixa = :c"},
    {"EstoqueDaVendaNoCaixa", "",
     "update produto set quantidade = quantidade - 1 where codproduto = :a"},
};

INSTANTIATE_TEST_SUITE_P(Tolerados, CadastrosToleradoTest, ::testing::ValuesIn(kTolerados),
                         [](const ::testing::TestParamInfo<Tolerado>& i) {
                             return std::string(i.param.nome);
                         });

// A central change with its change-log entry that no cycle has sent yet is on
// its way: the row is left out and reported as waiting, not as a difference,
// while a difference in another row of the same table still counts.
TEST_F(CadastrosTest, ARowInFlightWaitsAndTheRestIsStillCompared) {
    central().executa(QStringLiteral("update produto set preco = preco + 3 where codproduto = ") +
                      a_);
    SaidaConferencia s = confere();
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(tabelas(s),
              (QStringList{
                  nome(0) + QStringLiteral(
                                " produto AGUARDANDO: 1 linha(s) alterada(s) na central ainda não "
                                "enviada(s); o resto confere"),
                  nome(1) + QStringLiteral(
                                " produto AGUARDANDO: 1 linha(s) alterada(s) na central ainda não "
                                "enviada(s); o resto confere")}));

    terminal(0).executa(QStringLiteral("update produto set preco = preco + 1 where codproduto = ") +
                        b_);
    s = confere();
    EXPECT_EQ(s.codigo, 1);
    ASSERT_FALSE(tabelas(s).isEmpty());
    EXPECT_TRUE(tabelas(s)[0].endsWith(
        QStringLiteral("1 diferente(s), 0 só no caixa, 0 só na central; 1 aguardando envio")))
        << tabelas(s)[0].toStdString();

    // A table the next cycle reloads whole is not compared at all.
    terminal(1).executa(QStringLiteral("update caixa set versao_grupo = -1"));
    terminal(1).executa(
        QStringLiteral("delete from grupo where codgrupo not in (select codgrupo from produto)"));
    s = confere();
    EXPECT_TRUE(s.linhas.contains(
        nome(1) + QStringLiteral(" grupo AGUARDANDO: recarga completa no próximo ciclo")))
        << s.linhas.join(QLatin1Char('\n')).toStdString();
}

// A difference that is gone by the second look (a cycle was writing the row)
// is not reported.
TEST_F(CadastrosTest, ADifferenceGoneAfterTheWaitIsNotReported) {
    ajustes(1500);
    terminal(0).executa(QStringLiteral("update produto set preco = preco + 1 where codproduto = ") +
                        a_);
    std::thread conserta([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        db::Connection c(QStringLiteral("conserta"));
        c.defineParametros(
            parametrosServidor(QString::fromStdString(caixa(0).nomedb.toStdString())));
        c.conecta();
        c.executa(QStringLiteral("update produto set preco = preco - 1 where codproduto = ") + a_);
    });
    const SaidaConferencia s = confere();
    conserta.join();
    EXPECT_EQ(s.codigo, 0) << s.linhas.join(QLatin1Char('\n')).toStdString();
}

// --reparar never runs beside a cycle: while another copy holds the cycle
// lock it gives up after the cycle's wait and touches nothing.
TEST_F(CadastrosTest, TheRepairWaitsForTheCycleLockAndGivesUp) {
    ajustes(0, 300);
    terminal(0).executa(QStringLiteral("update produto set preco = preco + 1 where codproduto = ") +
                        a_);
    const long long versao = ExportCenarioTest::versao(0, QStringLiteral("versao_produto"));
    TravaCentral outra(parametros(), TravaCentral::Recurso::Ciclos);
    ASSERT_EQ(outra.adquire({}), TravaCentral::Resultado::Obtida);
    const SaidaConferencia s = confere({QStringLiteral("--reparar")});
    EXPECT_EQ(s.codigo, 1);
    ASSERT_EQ(s.linhas.size(), 1);
    EXPECT_TRUE(s.linhas[0].contains(QStringLiteral("nada foi conferido nem reparado")))
        << s.linhas[0].toStdString();
    EXPECT_EQ(ExportCenarioTest::versao(0, QStringLiteral("versao_produto")), versao);
}

} // namespace
} // namespace qv::test
