/*
 * Sets up an export scenario: the central database gets a generated sample store, and two further
 * databases get only the schema and serve as terminals. The program's log, connection and data
 * modules are then built over a temporary folder holding arquivo.ini. SetUp must run before any
 * helper, and TearDown releases the data modules before the objects they refer to. The other
 * helpers run one export cycle and read back values, row fingerprints, versions and the log file.
 */
#include "support/ExportCenario.h"

#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/Connection.h"
#include "db/Result.h"
#include "export/ExecutaExportacao.h"
#include "logs/LogArquivo.h"

#include <QFile>

namespace qv::test {

// Records through the base class first and then calls the hook if one is set, so the hook already
// finds this status line in the recording.
void InterfaceExportacao::MostraStatus(const QString& texto) {
    RecordingUserInterface::MostraStatus(texto);
    if (aoMostrarStatus) aoMostrarStatus(texto);
}

void InterfaceExportacao::ProcessaMensagens() {
    RecordingUserInterface::ProcessaMensagens();
    if (aoProcessarMensagens) aoProcessarMensagens();
}

void InterfaceExportacao::AvancaProgresso() {
    RecordingUserInterface::AvancaProgresso();
    if (aoAvancarProgresso) aoAvancarProgresso();
}

// pasta_ is declared before caminhos_, so the temporary folder exists when its path seeds the
// program paths.
ExportCenarioTest::ExportCenarioTest() : caminhos_(pasta_.path()) {}
ExportCenarioTest::~ExportCenarioTest() = default;

void ExportCenarioTest::SetUp() {
    SchemaDatabaseTest::SetUp();
    // A skipped test or a failed base setup leaves no central database to build on.
    if (IsSkipped() || HasFatalFailure()) return;
    QStringList bancos;
    for (int i = 0; i < 2; ++i) {
        bancos << bancoExtra(QStringLiteral("qvpdv"), Conteudo::Esquema);
        auto c = std::make_unique<db::Connection>(QStringLiteral("terminal-teste"));
        c->defineParametros(parametrosServidor(bancos.back()));
        c->conecta();
        terminais_.push_back(std::move(c));
    }
    sample::OpcoesLoja opcoes;
    opcoes.semente = 7;
    opcoes.tamanho.produtos = 60;
    opcoes.tamanho.codigosBarras = 80;
    opcoes.tamanho.clientes = 30;
    opcoes.bancosTerminais = bancos;
    loja_ = sample::LojaExemplo(central()).gera(opcoes);

    // The terminals' credentials and port come from arquivo.ini.
    const db::ConnectionParams p = parametros();
    QFile ini(caminhos_.arquivoIni());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The arguments fill %1 to %5 in order: user, password, port, time limit and simultaneous
    // terminals.
    ini.write(QStringLiteral("[pdv]\nlogin=%1\nsenha=%2\nporta=%3\n[conexao]\ntempolimite=%4\n"
                             "[sincronizacao]\nterminaisSimultaneos=%5\n")
                  .arg(p.usuario, p.senha, QString::number(p.porta), QString::number(tempoLimite_),
                       QString::number(terminaisSimultaneos_))
                  .toUtf8());
    ini.close();
    log_ = std::make_unique<LogArquivo>(caminhos_, relogio_, &ui_);
    conexao_ = std::make_unique<TDMConexao>(*log_, relogio_);
    dm_ = std::make_unique<TDM1>(caminhos_, *log_, ui_, *conexao_);
    dm_->ZConnection1.defineParametros(p);
}

void ExportCenarioTest::TearDown() {
    // dm_ is declared before log_ and conexao_, so default member destruction would destroy it
    // after them. Resetting it first keeps its references valid while it is destroyed.
    dm_.reset();
    conexao_.reset();
    terminais_.clear();
    SchemaDatabaseTest::TearDown();
}

void ExportCenarioTest::exporta() {
    ExecutaExportacao(
        *dm_, *log_, ui_, [this](const QString& t) { avisos_ << t; }, ajustes_);
}

void ExportCenarioTest::primeiraExportacao() {
    exporta();
    // A fatal assertion here returns only from this helper and leaves a_ and b_ unchanged, so the
    // caller must check HasFatalFailure.
    ASSERT_EQ(textoLog().toStdString(), "");
    a_ = valor(central(), QStringLiteral("select min(codproduto) from produto"));
    b_ = valor(central(), QStringLiteral("select max(codproduto) from produto"));
}

QString ExportCenarioTest::preco(size_t i, const QString& codproduto) {
    return valor(terminal(i),
                 QStringLiteral("select preco from produto where codproduto = ") + codproduto);
}

QString ExportCenarioTest::valor(db::Connection& c, const QString& sql) {
    // Casting inside coalesce turns any result type into text and NULL into <null>. The statement
    // must yield one column.
    const db::Result r =
        c.executa(QStringLiteral("select coalesce((%1)::text, '<null>')").arg(sql));
    return r.texto(0, 0);
}

QString ExportCenarioTest::impressao(db::Connection& c, const QString& sql,
                                     const QStringList& semColunas) {
    QString fora;
    for (const QString& coluna : semColunas)
        fora += QStringLiteral(" - '%1'").arg(coluna);
    // Each row becomes a JSON object minus the listed keys, and the rows are sorted by their text
    // and hashed together. For semColunas {id, data}, fora is " - 'id' - 'data'".
    return c
        .executa(QStringLiteral("select count(*) || ':' || md5(coalesce(string_agg(x::text, '|' "
                                "order by x::text), '')) "
                                "from (select to_jsonb(t)%1 as x from (%2) t) s")
                     .arg(fora, sql))
        .texto(0, 0);
}

long long ExportCenarioTest::versao(size_t i, const QString& coluna) {
    return valor(terminal(i), QStringLiteral("select %1 from caixa where codcaixa = %2")
                                  .arg(coluna)
                                  .arg(caixa(i).codcaixa))
        .toLongLong();
}

long long ExportCenarioTest::maximoCentral(const QString& changeLog) {
    return valor(central(), QStringLiteral("select coalesce(max(id), 0) from %1").arg(changeLog))
        .toLongLong();
}

QString ExportCenarioTest::textoLog() const {
    QFile f(caminhos_.arquivoLog());
    // A missing or unreadable log file reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void ExportCenarioTest::apagaLog() {
    QFile::remove(caminhos_.arquivoLog());
}

} // namespace qv::test
