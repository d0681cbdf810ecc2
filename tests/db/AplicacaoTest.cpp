#include "support/ExportCenario.h"
#include "support/TestDatabase.h"

#include "app/Aplicacao.h"
#include "db/Result.h"
#include "schema/TAtualizacaoBanco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// The application core over a central database with the schema and the
// terminals the test adds; arquivo.ini in a folder of its own.
class AplicacaoTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const db::ConnectionParams p = parametros();
        QFile ini(pasta_.filePath(QStringLiteral("arquivo.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nlogin=%3\nsenha=%4\nporta=%5\n"
                           "[pdv]\nlogin=%3\nsenha=%4\nporta=%5\n[conexao]\ntempolimite=3\n")
                .arg(p.servidor, banco(), p.usuario, p.senha, QString::number(p.porta))
                .toUtf8());
        ini.close();
        conexao().executa(
            QStringLiteral("insert into modeloserie (codmodeloserie, modelo) values (1, '65')"));
        aplicacao_ = std::make_unique<Aplicacao>(ProgramPaths(pasta_.path()), ui_);
    }
    void TearDown() override {
        aplicacao_.reset();
        permiteConexoes(true);
        SchemaDatabaseTest::TearDown();
    }

    void caixa(int numero, const QString& nomedb) {
        conexao().executa(
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, "
                "nomedb) values (:n, :numero, '127.0.0.1', true, 1, :db)"),
            {{QStringLiteral("n"), numero},
             {QStringLiteral("numero"), QString::number(numero)},
             {QStringLiteral("db"), nomedb}});
    }
    // A central server that does not answer (still booting, say), and back.
    void permiteConexoes(bool permite) {
        db::Connection admin;
        admin.defineParametros(parametrosServidor());
        admin.executa(QStringLiteral("alter database \"%1\" allow_connections %2")
                          .arg(banco(), permite ? "true" : "false"));
        if (!permite)
            admin.executa(
                QStringLiteral(
                    "select pg_terminate_backend(pid) from pg_stat_activity where datname = :db "
                    "and pid <> pg_backend_pid()"),
                {{QStringLiteral("db"), banco()}});
    }
    QString versao(const QString& nomedb) {
        db::Connection c;
        c.defineParametros(parametrosServidor(nomedb));
        return c.executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0);
    }
    QString textoLog() const {
        QFile f(pasta_.filePath(QStringLiteral("QuorvanteRevezezidiDAR.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir pasta_;
    InterfaceExportacao ui_;
    std::unique_ptr<Aplicacao> aplicacao_;
};

TEST_F(AplicacaoTest, TerminalWhoseSchemaRunFailsIsSkippedAndTheStartUpGoesOn) {
    const QString ultima = QString::number(TAtualizacaoBanco().ListaAtualizacoes().Count() - 1);
    const QString ilegivel = bancoExtra(QStringLiteral("pdv1"), Conteudo::Esquema);
    const QString novo = bancoExtra(QStringLiteral("pdv2"));
    caixa(1, ilegivel);
    caixa(2, novo);
    db::Connection t;
    t.defineParametros(parametrosServidor(ilegivel));
    t.executa(QStringLiteral("update configuracao set versaobanco = 'abc'"));
    conexao().executa(QStringLiteral("update configuracao2 set temposincronismopdv = 300000"));

    const ResultadoInicio r = aplicacao_->atualizaBancos();
    EXPECT_FALSE(r.interrompido);
    EXPECT_TRUE(r.central);
    EXPECT_TRUE(r.lista);
    EXPECT_FALSE(r.terminais);
    EXPECT_TRUE(r.tempo);
    EXPECT_FALSE(r.completo);
    // The terminal after the failing one was still brought up to date.
    EXPECT_EQ(versao(novo), ultima);
    EXPECT_EQ(aplicacao_->tempoSincronismo(), 300000);
    EXPECT_TRUE(ui_.errosPadrao.isEmpty()) << ui_.errosPadrao.join('\n').toStdString();
    EXPECT_TRUE(textoLog().contains(QStringLiteral("Banco 127.0.0.1/%1: ").arg(ilegivel)))
        << textoLog().toStdString();
}

TEST_F(AplicacaoTest, StartUpWithoutTheCentralServerIsRetriedQuietlyUntilItAnswers) {
    conexao().executa(QStringLiteral("update configuracao2 set temposincronismopdv = 90000"));
    permiteConexoes(false);

    // The first try tells the person, as the window's start-up does.
    ResultadoInicio r = aplicacao_->atualizaBancos();
    EXPECT_TRUE(r.interrompido);
    EXPECT_FALSE(r.central);
    EXPECT_FALSE(r.prontoParaCiclos());
    EXPECT_EQ(aplicacao_->tempoSincronismo(), 0);
    EXPECT_EQ(ui_.alertas.size(), 2u);
    EXPECT_EQ(ui_.errosPadrao.size(), 1);

    // Later tries while it still does not answer: one log line each, nothing shown.
    const qsizetype linhas = textoLog().count(LogArquivo::separador());
    r = aplicacao_->retomaInicio(r);
    EXPECT_FALSE(r.central);
    EXPECT_EQ(textoLog().count(LogArquivo::separador()), linhas + 1);
    EXPECT_EQ(ui_.alertas.size(), 2u);
    EXPECT_EQ(ui_.errosPadrao.size(), 1);

    permiteConexoes(true);
    r = aplicacao_->retomaInicio(r);
    EXPECT_TRUE(r.completo);
    EXPECT_TRUE(r.prontoParaCiclos());
    EXPECT_EQ(aplicacao_->tempoSincronismo(), 90000);
    EXPECT_EQ(ui_.alertas.size(), 2u);
}

// The program in a folder its user cannot write (Program Files): every log
// entry fails, the first one at the unreachable first terminal. The start-up
// and the cycle must still reach every other terminal; the failure is told
// once on standard error and the entries land in the fallback log.
TEST_F(AplicacaoTest, LogThatCannotBeWrittenStopsNoTerminal) {
    QTemporaryDir dadosDoUsuario;
    const QByteArray antigoXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dadosDoUsuario.path().toLocal8Bit());
    // A folder where the log file should be: refused even to root, unlike chmod.
    ASSERT_TRUE(QDir().mkpath(pasta_.filePath(QStringLiteral("QuorvanteRevezezidiDAR.log"))));
    const QString inexistente = banco() + QStringLiteral("_nao_existe");
    caixa(1, inexistente);
    caixa(2, bancoExtra(QStringLiteral("pdv2")));
    caixa(3, bancoExtra(QStringLiteral("pdv3")));

    testing::internal::CaptureStderr();
    const ResultadoInicio inicio = aplicacao_->atualizaBancos();
    const ResultadoCiclo ciclo = aplicacao_->sincroniza({});
    const QString avisos = QString::fromStdString(testing::internal::GetCapturedStderr());
    if (antigoXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", antigoXdg);

    EXPECT_TRUE(inicio.prontoParaCiclos());
    EXPECT_TRUE(ui_.errosPadrao.isEmpty()) << ui_.errosPadrao.join('\n').toStdString();
    EXPECT_TRUE(ciclo.completo) << ciclo.erro.toStdString();
    const db::Result carimbos = conexao().executa(
        QStringLiteral("select codcaixa from caixa where datahoraimportacao is not null "
                       "and datahoraexportacao is not null order by codcaixa"));
    ASSERT_EQ(carimbos.linhas(), 2);
    EXPECT_EQ(carimbos.valor(0, 0).toInt(), 2);
    EXPECT_EQ(carimbos.valor(1, 0).toInt(), 3);

    const QStringList linhas = avisos.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1) << avisos.toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("QuorvanteRevezezidiDAR.log")))
        << avisos.toStdString();
    QFile reserva(dadosDoUsuario.filePath(
        QStringLiteral("QuorvanteRevezezidiDAR/QuorvanteRevezezidiDAR.log")));
    ASSERT_TRUE(reserva.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(reserva.readAll());
    // Each pass over the unreachable terminal: the start-up, the import, the export.
    EXPECT_EQ(texto.count(QStringLiteral("ConectaBancoPDV IP: 127.0.0.1 NOMEDB: ") + inexistente),
              3)
        << texto.toStdString();
}

// A cycle whose own central statements fail ends early with its error
// logged and returned, nothing shown.
struct CasoCiclo {
    const char* nome;
    ResultadoCiclo (Aplicacao::*ciclo)(const ControleCiclo&);
    const char* contexto;
};

class AplicacaoCicloTest : public AplicacaoTest, public ::testing::WithParamInterface<CasoCiclo> {};

TEST_P(AplicacaoCicloTest, CentralDatabaseLostBeforeTheCycleEndsItWithItsError) {
    ASSERT_TRUE(aplicacao_->atualizaBancos().prontoParaCiclos());
    permiteConexoes(false);
    const ResultadoCiclo r = (aplicacao_.get()->*GetParam().ciclo)({});
    EXPECT_FALSE(r.completo);
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_TRUE(textoLog().contains(QString::fromLatin1(GetParam().contexto) + QLatin1Char(' ')))
        << textoLog().toStdString();
    EXPECT_TRUE(ui_.alertas.empty());
    EXPECT_TRUE(ui_.errosPadrao.isEmpty());

    // The core is free again for the next cycle.
    permiteConexoes(true);
    EXPECT_TRUE((aplicacao_.get()->*GetParam().ciclo)({}).completo);
}

const CasoCiclo kCasosCiclo[] = {
    {"Importa", &Aplicacao::importa, "RecebeCaixas"},
    {"Exporta", &Aplicacao::exporta, "ExecutaExportacao"},
    {"Sincroniza", &Aplicacao::sincroniza, "RecebeCaixas"},
};

INSTANTIATE_TEST_SUITE_P(Ciclos, AplicacaoCicloTest, ::testing::ValuesIn(kCasosCiclo),
                         [](const ::testing::TestParamInfo<CasoCiclo>& caso) {
                             return caso.param.nome;
                         });

TEST_F(AplicacaoTest, CycleAskedForWhileAnotherRunsIsRefused) {
    ASSERT_TRUE(aplicacao_->atualizaBancos().prontoParaCiclos());
    ResultadoCiclo dentro;
    ui_.aoMostrarStatus = [&](const QString& texto) {
        if (texto.startsWith(QStringLiteral("Iniciando"))) dentro = aplicacao_->exporta({});
    };
    EXPECT_TRUE(aplicacao_->importa({}).completo);
    EXPECT_FALSE(dentro.completo);
    EXPECT_EQ(dentro.erro, Aplicacao::mensagemCicloEmAndamento());
}

} // namespace
} // namespace qv::test
