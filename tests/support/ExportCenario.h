#pragma once

#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "export/AjustesExportacao.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"
#include "sample/LojaExemplo.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace qv {
class LogArquivo;
class TDM1;
class TDMConexao;
} // namespace qv

namespace qv::test {

// The status and progress double, with a hook on the status line and on
// message pumping, where a test acts in the middle of a cycle.
class InterfaceExportacao : public RecordingUserInterface {
public:
    std::function<void(const QString&)> aoMostrarStatus;
    std::function<void()> aoProcessarMensagens;
    std::function<void()> aoAvancarProgresso;

    void MostraStatus(const QString& texto) override;
    void ProcessaMensagens() override;
    void AvancaProgresso() override;
};

// A store's central database with the sample store, two terminal databases
// with the schema and nothing else, and the program's data modules pointed at
// them. Waits are zero.
class ExportCenarioTest : public SchemaDatabaseTest {
protected:
    ExportCenarioTest();
    ~ExportCenarioTest() override;
    void SetUp() override;
    void TearDown() override;

    // One export cycle; its error, if any, reaches the test.
    void exporta();
    // The first cycle, which must log nothing; then a_ and b_ name the
    // lowest and the highest product code.
    void primeiraExportacao();
    QString preco(size_t terminal, const QString& codproduto);

    db::Connection& central() { return conexao(); }
    db::Connection& terminal(size_t i) { return *terminais_.at(i); }
    const sample::TerminalExemplo& caixa(size_t i) const { return loja_.terminais.at(i); }

    // The first value of a statement as the server prints it; "<null>" for NULL.
    static QString valor(db::Connection& c, const QString& sql);
    // The rows of a statement, order-independent, with some columns left out.
    static QString impressao(db::Connection& c, const QString& sql,
                             const QStringList& semColunas = {});
    long long versao(size_t terminal, const QString& coluna);
    long long maximoCentral(const QString& changeLog);

    QString textoLog() const;
    void apagaLog();

    sample::ResumoLoja loja_;
    InterfaceExportacao ui_;
    QStringList avisos_;
    AjustesExportacao ajustes_{0, 0, 2000};
    // [conexao] tempolimite of arquivo.ini, seconds; set before SetUp.
    int tempoLimite_ = 5;
    // [sincronizacao] terminaisSimultaneos; set before SetUp. These tests
    // follow one terminal after another (status lines, log order, hooks).
    int terminaisSimultaneos_ = 1;
    std::unique_ptr<TDM1> dm_;
    QString a_, b_;

private:
    QTemporaryDir pasta_;
    ProgramPaths caminhos_;
    RelogioSistema relogio_;
    std::unique_ptr<LogArquivo> log_;
    std::unique_ptr<TDMConexao> conexao_;
    std::vector<std::unique_ptr<db::Connection>> terminais_;
};

} // namespace qv::test
