/*
 * Builds a generated store with two schema-only terminal databases, records sales on each, and
 * imports each terminal into the fixture database before writing the ini that the command line
 * reads. The test then runs the conferência twice. First it expects no difference and one waiting
 * sale and session per terminal. Then, after one central payment of the second terminal is raised
 * by one, it expects exactly one difference line, on that terminal.
 */
#include "ConferenciaApoio.h"
#include "support/ImportFixture.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/RecebeCaixas.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "sample/LojaExemplo.h"
#include "sample/VendasTerminalExemplo.h"

#include <QTemporaryDir>

namespace qv::test {
namespace {

// A generated store with two terminals, each with sales over two sessions,
// the last one open with a sale in progress, delivered by the import.
class ConferenciaLojaExemploTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        // When the base fixture skipped the test, nothing is generated.
        if (IsSkipped()) return;
        sample::OpcoesLoja loja;
        loja.semente = 11;
        // Two empty terminal databases that carry only the schema, one per terminal of the
        // generated store.
        for (int i = 0; i < 2; ++i)
            loja.bancosTerminais << bancoExtra(QStringLiteral("pdv"), Conteudo::Esquema);
        caixas_ = sample::LojaExemplo(conexao()).gera(loja).terminais;
        // Connection with the fixture's own parameters, handed to every import as the last member
        // of its environment.
        db::Connection estoque;
        estoque.defineParametros(parametros());
        for (const sample::TerminalExemplo& caixa : caixas_) {
            db::Connection terminal;
            terminal.defineParametros(parametrosServidor(caixa.nomedb));
            sample::VendasTerminalExemplo::copiaCadastros(conexao(), terminal, caixa.codcaixa);
            sample::OpcoesVendas vendas;
            // Seed offset by codcaixa, so the two terminals record different sales from the same
            // base of 11.
            vendas.semente = 11 + quint64(caixa.codcaixa);
            vendas.numeroCaixa = caixa.numerocaixa;
            vendas.vendas = 30;
            vendas.itensPorVenda = 2;
            vendas.sessoes = 2;
            // An open last session and an unfinished sale are what the test later expects as "1
            // venda(s), 1 movimento(s) de caixa" waiting.
            vendas.fechaUltimaSessao = false;
            vendas.deixaVendaAberta = true;
            vendas.livroCaixa = true;
            sample::VendasTerminalExemplo(terminal).registra(vendas);
            importaTerminal(
                {{conexao(), terminal, ui_, log_, {}, caixa.codcaixa, caixa.numerocaixa}, estoque});
        }
        // The central database named in the ini is the fixture database itself, where the imports
        // wrote.
        escreveIniConferencia(pasta_.path(), parametros(), parametros().banco);
    }

    // Declared before caminhos_ and log_ because members are built in declaration order and both
    // depend on the path of this folder.
    QTemporaryDir pasta_;
    ProgramPaths caminhos_{pasta_.path()};
    RelogioImportacao relogio_;
    RecordingUserInterface ui_;
    LogArquivo log_{caminhos_, relogio_, &ui_};
    std::vector<sample::TerminalExemplo> caixas_;
};

TEST_F(ConferenciaLojaExemploTest,
       DeliveredTerminalsMatchAndAChangedPaymentShowsOnItsTerminalOnly) {
    const SaidaConferencia antes = rodaConferencia(pasta_.path());
    QStringList linhas = antes.linhas;
    EXPECT_EQ(antes.codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.filter(QStringLiteral(" DIFERENÇA ")), QStringList());
    // The sale in progress and the open session of each terminal wait.
    for (const sample::TerminalExemplo& caixa : caixas_)
        EXPECT_EQ(linhas.filter(QStringLiteral("Caixa %1: ").arg(caixa.numerocaixa))
                      .value(0)
                      .section(QStringLiteral("; "), 1),
                  QStringLiteral("aguardando entrega: 1 venda(s), 1 movimento(s) de caixa"));
    EXPECT_FALSE(linhas.filter(QStringLiteral(" AGUARDANDO ")).isEmpty());

    const sample::TerminalExemplo& segundo = caixas_.at(1);
    // Only the payment with the lowest code among the central sales whose pdv_codcaixa is the
    // second terminal changes, so exactly one day of one terminal differs.
    conexao().executa(
        QStringLiteral("update pgtomovimentoecf set valor = valor + 1 where codpgtomovimentoecf = "
                       "(select min(p.codpgtomovimentoecf) from pgtomovimentoecf p join venda v on "
                       "v.codvenda = p.codvenda where v.pdv_codcaixa = :c)"),
        {{QStringLiteral("c"), segundo.codcaixa}});
    const SaidaConferencia depois = rodaConferencia(pasta_.path());
    linhas = depois.linhas;
    // A difference turns the exit code from 0 into 1.
    EXPECT_EQ(depois.codigo, 1);
    const QStringList diferencas = linhas.filter(QStringLiteral(" DIFERENÇA "));
    ASSERT_EQ(diferencas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(diferencas[0].startsWith(QStringLiteral("Caixa %1 ").arg(segundo.numerocaixa)));
    EXPECT_TRUE(diferencas[0].contains(QStringLiteral(" pagamentos forma ")))
        << diferencas[0].toStdString();
}

} // namespace
} // namespace qv::test
