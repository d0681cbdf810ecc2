/*
 * Runs the built program as a child process with no display and checks its exit code, standard
 * output, standard error and log file. Command lines that need no database come from a table of
 * arguments, each with an expected exit code and text fragments. For the rest, the fixture builds
 * a generated store with one terminal database. That database holds copied master data and sales
 * not yet delivered, and one central product is then renamed. The fixture writes arquivo.ini into
 * a folder of its own and passes that folder with --pasta. The tests check which of sales import,
 * product export and the caixa timestamps happened, and cover an unreachable host and a lock
 * already held.
 */
#include "support/TestDatabase.h"

#include "db/Result.h"
#include "platform/SingleInstanceGuard.h"
#include "sample/LojaExemplo.h"
#include "sample/VendasTerminalExemplo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// What the built program answered.
struct Saida {
    // Stays -1 when the process did not exit normally, so a crash is never read as an exit code.
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs the built program as a scheduler would: no display at all, and a
// temporary folder of its own, so that the single-instance lock it takes is
// this test's alone.
class ProgramaTeste {
public:
    Saida roda(const QStringList& argumentos) const {
        // The display variables are removed from the inherited environment, so the child starts as
        // a scheduler would start it and any need for a display shows up as a failure.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambiente.remove(QString::fromLatin1(nome));
        ambiente.insert(QStringLiteral("TMPDIR"), temporaria_.path());
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(QV_EXECUTAVEL), argumentos);
        // The wait is 180000 ms, three minutes; on timeout a failure naming the arguments is
        // recorded, but whatever output exists is still read.
        EXPECT_TRUE(processo.waitForFinished(180000)) << argumentos.join(' ').toStdString();
        Saida saida;
        // After a crash exitCode has no meaning, so the crash is folded into -1.
        saida.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        saida.saida = QString::fromUtf8(processo.readAllStandardOutput());
        saida.erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }
    QString pastaTemporaria() const { return temporaria_.path(); }

private:
    // Created with the object and removed with it, so each ProgramaTeste run gets a fresh TMPDIR.
    QTemporaryDir temporaria_;
};

// Answers that need no database: the help and wrong command lines.
struct CasoSemBanco {
    const char* nome;
    QStringList argumentos;
    // The expected exit code: 0 for help, 2 for a wrong command line.
    int codigo;
    // Fragments that must appear somewhere in standard output and standard error; the check is
    // containment only, not whole text.
    const char* saida;
    const char* erros;
};

class LinhaDeComandoSemBancoTest : public ::testing::TestWithParam<CasoSemBanco> {};

TEST_P(LinhaDeComandoSemBancoTest, AnswersWithTextAndExitCodeWithoutADisplay) {
    const CasoSemBanco& caso = GetParam();
    const Saida r = ProgramaTeste().roda(caso.argumentos);
    EXPECT_EQ(r.codigo, caso.codigo) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QString::fromUtf8(caso.saida))) << r.saida.toStdString();
    EXPECT_TRUE(r.erros.contains(QString::fromUtf8(caso.erros))) << r.erros.toStdString();
}

// Help wins even when another option comes first (--exportar -h still exits 0). Every other case
// is a malformed line that exits 2 with its reason on standard error, including a --desde day that
// does not exist in its month.
const CasoSemBanco kCasosSemBanco[] = {
    {"Ajuda", {QStringLiteral("--help")}, 0, "2  linha de comando errada", ""},
    {"AjudaComOutraOpcao",
     {QStringLiteral("--exportar"), QStringLiteral("-h")},
     0,
     "Códigos de saída",
     ""},
    {"OpcaoDesconhecida", {QStringLiteral("--exporta")}, 2, "", "Opção desconhecida: --exporta"},
    {"PastaSemValor",
     {QStringLiteral("--exportar"), QStringLiteral("--pasta")},
     2,
     "",
     "--pasta precisa de um valor"},
    {"PastaVazia",
     {
         QStringLiteral("--importar"),
         QStringLiteral("--pasta="),
     },
     2,
     "",
     "--pasta precisa de uma pasta"},
    {"DoisCiclos",
     {QStringLiteral("--importar"), QStringLiteral("--exportar")},
     2,
     "",
     "Informe só uma"},
    {"ArgumentoSolto",
     {QStringLiteral("--sincronizar"), QStringLiteral("agora")},
     2,
     "",
     "Argumento inesperado: agora"},
    {"DesdeSemConferir",
     {QStringLiteral("--exportar"), QStringLiteral("--desde"), QStringLiteral("01/12/2026")},
     2,
     "",
     "--desde só vale com --conferir"},
    {"ConferirComDataInvalida",
     {QStringLiteral("--conferir"), QStringLiteral("--desde"), QStringLiteral("31/02/2026")},
     2,
     "",
     "Data inválida em --desde"},
    {"CadastrosSemConferir",
     {QStringLiteral("--exportar"), QStringLiteral("--cadastros")},
     2,
     "",
     "--cadastros só vale com --conferir"},
    {"RepararSemCadastros",
     {QStringLiteral("--conferir"), QStringLiteral("--reparar")},
     2,
     "",
     "--reparar só vale com --conferir --cadastros"},
};

// The name generator turns each case's nome into the test's name, so a failure reads as, for
// example, Casos/LinhaDeComandoSemBancoTest.AnswersWithTextAndExitCodeWithoutADisplay/PastaVazia.
INSTANTIATE_TEST_SUITE_P(Casos, LinhaDeComandoSemBancoTest, ::testing::ValuesIn(kCasosSemBanco),
                         [](const ::testing::TestParamInfo<CasoSemBanco>& caso) {
                             return caso.param.nome;
                         });

// A generated store with one offline terminal that holds the store's master
// data and sales of its own not yet delivered; one central product then
// changes, so that an export has something to carry.
class LinhaDeComandoTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        // Stops when the base skipped (no server) or failed, since every later step needs the
        // central database.
        if (IsSkipped() || HasFatalFailure()) return;
        const QString banco = bancoExtra(QStringLiteral("pdv"), Conteudo::Esquema);
        terminal_.defineParametros(parametrosServidor(banco));
        sample::OpcoesLoja loja;
        loja.semente = 11;
        loja.bancosTerminais = {banco};
        // The terminal database is given as the only entry of bancosTerminais, so front() is the
        // terminal that uses it.
        caixa_ = sample::LojaExemplo(conexao()).gera(loja).terminais.front();
        // Master data must reach the terminal before the sales are registered, so those sales
        // refer to products the terminal already has.
        sample::VendasTerminalExemplo::copiaCadastros(conexao(), terminal_, caixa_.codcaixa);
        sample::OpcoesVendas vendas;
        vendas.semente = 11;
        vendas.vendas = 5;
        vendas.itensPorVenda = 2;
        vendas_ = sample::VendasTerminalExemplo(terminal_).registra(vendas).vendas;
        produto_ =
            conexao().executa(QStringLiteral("select min(codproduto) from produto")).texto(0, 0);
        conexao().executa(
            QStringLiteral("update produto set descricao = 'PRODUTO ALTERADO NO CENTRAL' "
                           "where codproduto = ") +
            produto_);
        // Written last, with the real server host; the unreachable-host test rewrites it
        // afterwards.
        escreveIni(parametros().servidor);
    }

    // The [dadosbanco] and [pdv] sections get the same login, password and port. Truncate replaces
    // any earlier file, and a failed ASSERT returns only from this function.
    void escreveIni(const QString& host) {
        const db::ConnectionParams p = parametros();
        QFile ini(pasta_.filePath(QStringLiteral("arquivo.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(
            QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nlogin=%3\nsenha=%4\nporta=%5\n"
                           "[pdv]\nlogin=%3\nsenha=%4\nporta=%5\n[conexao]\ntempolimite=3\n")
                .arg(host, banco(), p.usuario, p.senha, QString::number(p.porta))
                .toUtf8());
    }
    // Each run names this fixture's folder, so the ini, the log and the lock all live there.
    Saida roda(const QString& opcao) const {
        return programa_.roda({opcao, QStringLiteral("--pasta"), pasta_.path()});
    }
    long long numero(db::Connection& c, const QString& sql) {
        return c.executa(sql).valor(0, 0).toLongLong();
    }
    // Counts central sales carrying this terminal's codcaixa; it is zero until an import happens.
    long long vendasCentrais() {
        return numero(conexao(),
                      QStringLiteral("select count(*) from venda where pdv_codcaixa = %1")
                          .arg(caixa_.codcaixa));
    }
    QString descricaoNoTerminal() {
        return terminal_
            .executa(QStringLiteral("select descricao from produto where codproduto = ") + produto_)
            .texto(0, 0);
    }
    // Returns an empty string when the log file does not exist, which the lock test uses to show
    // that no log was started.
    QString textoLog() const {
        QFile f(pasta_.filePath(QStringLiteral("QuorvanteRevezezidiDAR.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir pasta_;
    ProgramaTeste programa_;
    // Connects by the parameters set in SetUp through defineParametros.
    db::Connection terminal_{QStringLiteral("terminal-teste")};
    sample::TerminalExemplo caixa_;
    int vendas_ = 0;
    QString produto_;
};

// Each run moves what it should and nothing else.
struct CasoCiclo {
    const char* nome;
    const char* opcao;
    bool importa;
    bool exporta;
};

class LinhaDeComandoCicloTest : public LinhaDeComandoTest,
                                public ::testing::WithParamInterface<CasoCiclo> {};

// The preconditions prove that the run, not SetUp, causes each change checked below.
TEST_P(LinhaDeComandoCicloTest, RunsTheWholeCycleAndExitsWithZero) {
    const CasoCiclo& caso = GetParam();
    ASSERT_GT(vendas_, 0);
    ASSERT_EQ(vendasCentrais(), 0);
    ASSERT_NE(descricaoNoTerminal(), QStringLiteral("PRODUTO ALTERADO NO CENTRAL"));

    const Saida r = roda(QString::fromLatin1(caso.opcao));
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString() << textoLog().toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Ciclo concluído."))) << r.saida.toStdString();

    // Every closed sale reached the central database and was flagged there.
    EXPECT_EQ(vendasCentrais(), caso.importa ? vendas_ : 0);
    // The terminal's unsynced count falls to zero only when the run imported.
    EXPECT_EQ(
        numero(terminal_, QStringLiteral("select count(*) from venda where not sincronizado")),
        caso.importa ? 0 : vendas_);
    // The terminal shows the central rename only when the run exported.
    EXPECT_EQ(descricaoNoTerminal() == QStringLiteral("PRODUTO ALTERADO NO CENTRAL"), caso.exporta);
    // count() of a column counts non-null values, so for the single caixa row each stamp count is
    // 0 or 1.
    const QString carimbos =
        QStringLiteral("select count(datahoraimportacao), count(datahoraexportacao) from caixa "
                       "where codcaixa = %1")
            .arg(caixa_.codcaixa);
    const db::Result carimbo = conexao().executa(carimbos);
    EXPECT_EQ(carimbo.valor(0, 0).toLongLong(), caso.importa ? 1 : 0);
    EXPECT_EQ(carimbo.valor(0, 1).toLongLong(), caso.exporta ? 1 : 0);
}

const CasoCiclo kCasosCiclo[] = {
    {"Importar", "--importar", true, false},
    {"Exportar", "--exportar", false, true},
    {"Sincronizar", "--sincronizar", true, true},
};

// Each cycle's nome becomes its test name, as in the table above.
INSTANTIATE_TEST_SUITE_P(Ciclos, LinhaDeComandoCicloTest, ::testing::ValuesIn(kCasosCiclo),
                         [](const ::testing::TestParamInfo<CasoCiclo>& caso) {
                             return caso.param.nome;
                         });

TEST_F(LinhaDeComandoTest, UnreachableCentralDatabaseExitsWithOneAndRunsNoCycle) {
    escreveIni(QStringLiteral("127.0.0.9"));
    const Saida r = roda(QStringLiteral("--sincronizar"));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(
        QStringLiteral("Não foi possível estabelecer conexão com o Banco de dados!")))
        << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("nenhum ciclo foi feito")))
        << r.erros.toStdString();
    EXPECT_TRUE(textoLog().contains(
        QStringLiteral("Não foi possível estabelecer conexão com o Banco de dados!")));
    EXPECT_FALSE(textoLog().contains(parametros().senha));
    EXPECT_EQ(
        numero(terminal_, QStringLiteral("select count(*) from venda where not sincronizado")),
        vendas_);
}

TEST_F(LinhaDeComandoTest, RunWhileAnotherCopyHoldsTheLockExitsWithOneAndTouchesNoDatabase) {
    {
        // The run names its folder with --pasta: the lock is there.
        const SingleInstanceGuard janela(QString::fromLatin1(SingleInstanceGuard::kNomePadrao),
                                         pasta_.path());
        // False means this guard took the lock itself, so the child finds it held.
        ASSERT_FALSE(janela.jaExiste());
        const Saida r = roda(QStringLiteral("--sincronizar"));
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(
            r.erros.contains(QStringLiteral("QuorvanteRevezezidiDAR Já Está Sendo Executado!")))
            << r.erros.toStdString();
        // An empty log shows the lock was checked before the log was opened or any database was
        // reached.
        EXPECT_EQ(textoLog(), QString());
        EXPECT_EQ(vendasCentrais(), 0);
        EXPECT_EQ(
            numero(conexao(),
                   QStringLiteral("select count(*) from caixa where datahoraimportacao is not null "
                                  "or datahoraexportacao is not null")),
            0);
    }
    // Once the other copy has ended, the same run goes through.
    const Saida r = roda(QStringLiteral("--importar"));
    // The guard's scope has ended, releasing the lock, so the same folder now lets the run
    // through.
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(vendasCentrais(), vendas_);
}

} // namespace
} // namespace qv::test
