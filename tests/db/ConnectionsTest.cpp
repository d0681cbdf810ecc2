/*
 * Tests the connection data modules TDMConexao and TDM1 against the real server, each test in a
 * temporary program folder of its own. A test writes arquivo.ini and calls ConectaBanco, AtivarDB,
 * the terminal update or a visit cycle. It then reads back the alerts and status lines
 * RecordingUserInterface kept, the log file LogArquivo wrote, and the databases themselves. A
 * fixed clock makes log timestamps predictable, while server-side times still come from the
 * server. Fixture members are built in declaration order and each takes earlier ones, so that
 * order must be kept.
 */
#include "support/EscutaLoopback.h"
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "connections/Descriptografa.h"
#include "connections/EstadoCaixas.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/DbError.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "schema/TAtualizacaoBanco.h"
#include "schema/TDMAtualizacao.h"
#include "visita/AtualizaBancosPDV.h"
#include "visita/CaixasMudos.h"
#include "visita/VisitaCaixas.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// Clock whose agora() returns momento; a test assigns momento to move "today" between calls.
class RelogioFixo : public Clock {
public:
    // This moment is the timestamp the terminal-update test expects in its log line.
    QDateTime momento{QDate(2026, 12, 12), QTime(10, 15, 3)};
    QDateTime agora() const override { return momento; }
};

// The fixed second alert shown after any failed ConectaBanco, whatever the first one said.
const QString kFalhaConexao =
    QStringLiteral("Não foi possível estabelecer conexão com o Banco de dados!");

// The data modules over a program folder of their own.
class ConnectionsTest : public DatabaseTest {
protected:
    void escreveIni(const QString& texto) {
        // Truncate makes each call replace the file, so loop cases never inherit earlier settings.
        // An ASSERT inside this void helper only leaves the helper.
        QFile f(pasta_.filePath(QStringLiteral("arquivo.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }
    QString iniDoBanco(const QString& extra = {}) const {
        const auto p = parametros();
        // extra is appended after porta, so a bare key lands in [dadosbanco]. Anything else must
        // open its own section first, as the synchronisation and time-out settings do.
        return QStringLiteral("[BD]\nHost=%1\nnome=%2\n[dadosbanco]\nSenha=%3\nporta=%4\n%5")
            .arg(p.servidor, p.banco, p.senha, QString::number(p.porta), extra);
    }
    QString log() const {
        QFile f(caminhos_.arquivoLog());
        // A missing log file reads as empty, so isEmpty() also means nothing was ever logged.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList textosAlertas() const {
        QStringList t;
        for (const auto& a : ui_.alertas)
            t << a.texto;
        return t;
    }
    // The central schema, as ConectaBanco leaves it.
    void preparaCentral(const QString& extra = {}) {
        // Building the schema first avoids the first-start reports ConectaBanco gives on an empty
        // database. Clearing alerts afterwards leaves each test only its own.
        AtualizaBanco(conexao(), ui_);
        escreveIni(iniDoBanco(extra));
        ASSERT_TRUE(dm1_.ConectaBanco()) << textosAlertas().join(QLatin1Char('|')).toStdString();
        ui_.alertas.clear();
    }

    // The temporary folder is removed with the fixture, taking the ini and log with it.
    QTemporaryDir pasta_;
    ProgramPaths caminhos_{pasta_.path()};
    RelogioFixo relogio_;
    RecordingUserInterface ui_;
    LogArquivo log_{caminhos_, relogio_, &ui_};
    // dm1_ is given conexao_; the tests reach conexao_'s DBPostgres and dm1_'s ZConnection1
    // separately.
    TDMConexao conexao_{log_, relogio_};
    TDM1 dm1_{caminhos_, log_, ui_, conexao_};
};

// A new central database: the parameters cannot be read before the schema
// exists, so the first start reports that and the next one is clean.
TEST_F(ConnectionsTest, ConectaBancoConnectsSetsUpAndUpdatesTheCentralDatabase) {
    escreveIni(iniDoBanco());
    // On an empty database ConectaBanco still returns true, but the configuration cannot be read:
    // two alerts and a log entry from AtivarDB.
    EXPECT_TRUE(dm1_.ConectaBanco());
    EXPECT_FALSE(conexao_.configuracaoCarregada());
    EXPECT_EQ(ui_.alertas.size(), 2u);
    EXPECT_TRUE(log().contains(QStringLiteral("Função      : AtivarDB")));
    QFile::remove(caminhos_.arquivoLog());
    ui_.alertas.clear();
    // Second start, on the schema the first one updated.
    ASSERT_TRUE(dm1_.ConectaBanco());
    // Updates are numbered from 0, so the stored version is the list's count minus one; a list of
    // 10 updates leaves "9".
    const int ultima = TAtualizacaoBanco().ListaAtualizacoes().Count() - 1;
    EXPECT_EQ(conexao().executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0),
              QString::number(ultima));
    EXPECT_TRUE(conexao_.configuracaoCarregada());
    // DBPostgres carries the fixed application name into its session.
    EXPECT_EQ(conexao_.DBPostgres
                  .executa(QStringLiteral(
                      "select current_setting('application_name'), current_database()"))
                  .texto(0, 0),
              QStringLiteral("QuorvanteRetaguarda"));
    EXPECT_TRUE(ui_.alertas.empty());
    // A clean start neither alerts nor logs.
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ConnectionsTest, SettingsFailuresShowTheErrorThenTheFixedMessageAndLogNothing) {
    const QString senha = parametros().senha;
    // Descriptografa applied to the clear password gives the scrambled form. The connecting case
    // at the end shows that with the flag "SIM", ConectaBanco turns it back into the working
    // password.
    const QString cifrada = Descriptografa(senha, QStringLiteral("JWQ"));
    // Each case edits the text iniDoBanco builds. "nome=x" prefixes the database name so it no
    // longer exists. Lower-case "sim" does not count as the flag, so the scrambled text is sent as
    // the password and the login fails.
    const struct {
        const char* nome;
        QString ini;
        const char* primeira; // start of the first message
    } casos[] = {
        {"port not a number",
         iniDoBanco().replace(QStringLiteral("porta=5432"), QStringLiteral("porta=54x2")),
         "'54x2' is not a valid integer value"},
        {"unreachable host",
         iniDoBanco().replace(QStringLiteral("Host=127.0.0.1"), QStringLiteral("Host=127.0.0.9")),
         ""},
        {"missing database",
         iniDoBanco().replace(QStringLiteral("nome="), QStringLiteral("nome=x")), ""},
        {"scrambled but flag not exactly SIM",
         iniDoBanco(QStringLiteral("criptografada=sim\n"))
             .replace(QStringLiteral("Senha=") + senha, QStringLiteral("Senha=") + cifrada),
         ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ui_.alertas.clear();
        escreveIni(caso.ini);
        EXPECT_FALSE(dm1_.ConectaBanco());
        ASSERT_EQ(ui_.alertas.size(), 2u);
        // An empty prefix matches any text, so for those cases only the non-empty check below
        // applies.
        EXPECT_TRUE(ui_.alertas[0].texto.startsWith(QString::fromUtf8(caso.primeira)));
        EXPECT_FALSE(ui_.alertas[0].texto.isEmpty());
        // Whatever the failure, the first alert never echoes the clear password.
        EXPECT_FALSE(ui_.alertas[0].texto.contains(senha));
        EXPECT_EQ(ui_.alertas[1].texto, kFalhaConexao);
        for (const auto& a : ui_.alertas)
            EXPECT_EQ(a.tipo, TTipoAlerta::TAPressioneESC);
        EXPECT_FALSE(conexao_.configuracaoCarregada()) << "set-up ran after a failed connect";
    }
    // Settings and login failures only alert; none of them reaches the log.
    EXPECT_TRUE(log().isEmpty());

    // The same scrambled password with the flag "SIM" connects.
    ui_.alertas.clear();
    escreveIni(iniDoBanco(QStringLiteral("criptografada=SIM\n"))
                   .replace(QStringLiteral("Senha=") + senha, QStringLiteral("Senha=") + cifrada));
    EXPECT_TRUE(dm1_.ConectaBanco()) << textosAlertas().join(QLatin1Char('|')).toStdString();
}

TEST_F(ConnectionsTest, CentralLoginOtherThanPostgresLeavesDBPostgresOnPostgres) {
    // The do block creates the role only when it is missing, so reruns against the same server do
    // not fail.
    conexao().executaSimples(QStringLiteral(
        "do $$ begin if not exists (select 1 from pg_roles where rolname = 'qv_gerente') then"
        " create role qv_gerente login superuser password 'K27VARNELT58'; end if; end $$"));
    // login= under [dadosbanco], with that role's password, makes ZConnection1 log in as that
    // role.
    escreveIni(iniDoBanco(QStringLiteral("login=qv_gerente\n"))
                   .replace(QStringLiteral("Senha=") + parametros().senha,
                            QStringLiteral("Senha=K27VARNELT58")));
    ASSERT_TRUE(dm1_.ConectaBanco()) << textosAlertas().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm1_.ZConnection1.executa(QStringLiteral("select current_user")).texto(0, 0),
              QStringLiteral("qv_gerente"));
    // DBPostgres keeps logging in as postgres whatever login the ini names.
    EXPECT_EQ(conexao_.DBPostgres.executa(QStringLiteral("select current_user")).texto(0, 0),
              QStringLiteral("postgres"));
}

TEST_F(ConnectionsTest, TaxReformSwitchHappensAtMostOncePerDatabase) {
    preparaCentral();
    // Each case sets both flags, moves the clock, runs AtivarDB and reads the flags back. Before
    // the switch day nothing changes. From it on, with neither flag set, both turn on. Once the
    // automatic flag is set, rules turned off stay off, so the switch never repeats. Rules already
    // on stay on, even before the day.
    const struct {
        QDate hoje;
        bool automatico, ativa;
        bool automaticoDepois, ativaDepois;
    } casos[] = {
        {QDate(2025, 12, 31), false, false, false, false},
        {QDate(2026, 1, 1), false, false, true, true},
        {QDate(2026, 12, 12), true, false, true, false},
        {QDate(2026, 12, 12), false, true, false, true},
        {QDate(2025, 6, 1), false, true, false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.hoje.toString(Qt::ISODate).toStdString());
        conexao().executa(
            QStringLiteral(
                "update configuracao2 set ativourtautomatico = :a, ativaregrasreforma = :r"),
            {{QStringLiteral("a"), caso.automatico}, {QStringLiteral("r"), caso.ativa}});
        relogio_.momento = QDateTime(caso.hoje, QTime(8, 0));
        // AtivarDB is run directly on the central connection, once per case.
        conexao_.AtivarDB(0, dm1_.ZConnection1);
        const db::Result r = conexao().executa(
            QStringLiteral("select ativourtautomatico, ativaregrasreforma from configuracao2"));
        ASSERT_EQ(r.linhas(), 1);
        EXPECT_EQ(r.valor(0, 0).toBool(), caso.automaticoDepois);
        EXPECT_EQ(r.valor(0, 1).toBool(), caso.ativaDepois);
    }
    // The switch itself raises no alert.
    EXPECT_TRUE(ui_.alertas.empty());
}

TEST_F(ConnectionsTest, DBPostgresErrorsAreLoggedWithScreenshotAndShown) {
    preparaCentral();
    // A failed statement on DBPostgres throws SqlError and also goes through the module's error
    // handling: one log entry and one alert.
    EXPECT_THROW(conexao_.DBPostgres.executa(QStringLiteral("select * from tabela_inexistente")),
                 db::SqlError);
    const QString entrada = log();
    // Log entries use CRLF line ends and padded field names. A DBPostgres event has Função, Erro
    // and Foto lines but no Modulo line.
    EXPECT_TRUE(entrada.contains(QStringLiteral("Função      : Conexao Banco de Dados\r\n")));
    EXPECT_TRUE(
        entrada.contains(QStringLiteral("Erro        : Erro de Conexão com o Banco de Dados\r\n")));
    // Foto holds a path inside the photos folder, the screenshot taken for the entry.
    EXPECT_TRUE(entrada.contains(QStringLiteral("Foto        : ") + caminhos_.pastaFotos()));
    EXPECT_FALSE(entrada.contains(QStringLiteral("Modulo")));
    ASSERT_EQ(ui_.alertas.size(), 1u);
    EXPECT_TRUE(ui_.alertas[0].texto.startsWith(
        QStringLiteral("Erro de Conexão com o Banco de Dados\r\n")));

    // AtivarDB against a database that went away: the event's entry, then its own.
    ui_.alertas.clear();
    // A Connection to a database that does not exist, handed straight to AtivarDB.
    db::Connection sumido;
    auto p = parametros();
    p.banco = QStringLiteral("banco_sumido");
    sumido.defineParametros(p);
    conexao_.AtivarDB(0, sumido);
    EXPECT_FALSE(conexao_.configuracaoCarregada());
    // Two alerts: the connection event's own, then AtivarDB's, which does not start with the event
    // title. The log gains an entry naming module ConexaoBanco and function AtivarDB.
    ASSERT_EQ(ui_.alertas.size(), 2u);
    EXPECT_TRUE(
        ui_.alertas[0].texto.startsWith(QStringLiteral("Erro de Conexão com o Banco de Dados")));
    EXPECT_FALSE(ui_.alertas[1].texto.startsWith(QStringLiteral("Erro de Conexão")));
    EXPECT_TRUE(log().contains(QStringLiteral("Modulo      : ConexaoBanco\r\n")));
    EXPECT_TRUE(log().contains(QStringLiteral("Função      : AtivarDB\r\n")));
}

// Terminals "1", "10" and "2" on two loopback addresses, one switched off, one
// not offline and one of another fiscal model.
TEST_F(ConnectionsTest, AtualizaBancosPDVUpdatesEveryReachableListedTerminalInTextOrder) {
    // terminaisSimultaneos=1 goes in a section of its own.
    preparaCentral(QStringLiteral("[sincronizacao]\nterminaisSimultaneos=1\n"));
    // bancoExtra creates empty extra databases on the same server; the unlisted one is named by
    // two rows that must be skipped.
    const QString t1 = bancoExtra(QStringLiteral("pdv1")), t2 = bancoExtra(QStringLiteral("pdv2")),
                  t10 = bancoExtra(QStringLiteral("pdv10")),
                  fora = bancoExtra(QStringLiteral("pdvfora"));
    conexao().executa(QStringLiteral(
        "insert into modeloserie (codmodeloserie, modelo) values (1, '65'), (2, '55')"));
    // Six rows: three reachable offline terminals, one offline terminal whose address has no
    // listener, one not offline and one of the other model.
    const struct {
        int cod;
        const char* numero;
        const char* ip;
        bool offline;
        int modelo;
        QString banco;
    } caixas[] = {
        {1, "2", "127.0.0.2", true, 1, t2},
        {2, "1", "127.0.0.1", true, 1, t1},
        {3, "10", "127.0.0.1", true, 1, t10},
        {4, "3", "127.0.0.9", true, 1, QStringLiteral("pdv03")},
        {5, "4", "127.0.0.1", false, 1, fora},
        {6, "5", "127.0.0.1", true, 2, fora},
    };
    for (const auto& c : caixas)
        conexao().executa(
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb)"
                " values (:c, :n, :ip, :o, :m, :db)"),
            {{QStringLiteral("c"), c.cod},
             {QStringLiteral("n"), QString::fromLatin1(c.numero)},
             {QStringLiteral("ip"), QString::fromLatin1(c.ip)},
             {QStringLiteral("o"), c.offline},
             {QStringLiteral("m"), c.modelo},
             {QStringLiteral("db"), c.banco}});
    ui_.status.clear();
    AtualizaBancosPDV(dm1_, log_, ui_);

    QStringList ordem;
    for (const auto& r : dm1_.QListaCaixa.registros())
        ordem << r.numerocaixa;
    // The terminal not offline and the one of the other model are left out; the unreachable one is
    // listed. Order is by text, so "10" sorts between "1" and "2".
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"),
                                  QStringLiteral("3")}));
    const QString ultima = QString::number(TAtualizacaoBanco().ListaAtualizacoes().Count() - 1);
    // Each reachable listed terminal ends at the latest schema version.
    for (const QString& banco : {t1, t2, t10}) {
        db::Connection t;
        t.defineParametros(parametrosServidor(banco));
        EXPECT_EQ(t.executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0),
                  ultima)
            << banco.toStdString();
    }
    db::Connection naoListado;
    naoListado.defineParametros(parametrosServidor(fora));
    // The unlisted database still has no public tables, so neither excluded row led to an update.
    EXPECT_EQ(
        naoListado
            .executa(QStringLiteral("select count(*) from pg_tables where schemaname = 'public'"))
            .valor(0, 0)
            .toLongLong(),
        0);
    // One status line per terminal updated, then an empty one that clears it; the unreachable
    // terminal adds none.
    EXPECT_EQ(ui_.status, (QStringList{QStringLiteral("Atualizando Banco de Dados"),
                                       QStringLiteral("Atualizando Banco de Dados"),
                                       QStringLiteral("Atualizando Banco de Dados"), QString()}));
    const QString entrada = log();
    // The only log entry is the failed connection to the unreachable terminal, with its address,
    // database name and the fixed clock's moment. The two CRLFs bound its size.
    EXPECT_TRUE(entrada.startsWith(
        QStringLiteral("ConectaBancoPDV IP: 127.0.0.9 NOMEDB: pdv03 12/12/2026 10:15:03:")))
        << entrada.toStdString();
    EXPECT_EQ(entrada.count(QStringLiteral("\r\n")), 2);
    // The walk leaves the list at its end.
    EXPECT_TRUE(dm1_.QListaCaixa.Eof());
}

// One run: the start-up's schema run, then a cycle's walk. The terminal that
// accepts and never answers is waited for by the first and skipped by the
// second, which records why; the one that refuses at once is tried by both.
TEST_F(ConnectionsTest, TerminalThatDoesNotAnswerIsWaitedForOncePerRunAndARefusedOneEachTime) {
    // The time-out lives in a [conexao] section, so preparaCentral's ini is not used here.
    escreveIni(iniDoBanco(QStringLiteral("[conexao]\ntempolimite=2\n")));
    AtualizaBanco(conexao(), ui_);
    ASSERT_TRUE(dm1_.ConectaBanco());
    // TerminalSilencioso listens on the fixture's port at an address of its own, accepts
    // connections and never answers; conexoesAceitas() counts them.
    const TerminalSilencioso mudo(parametros().porta);
    conexao().executaSimples(
        QStringLiteral(
            "insert into modeloserie (codmodeloserie, modelo) values (1, '65');"
            "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb) "
            "values (1, '1', '127.0.0.9', true, 1, 'pdv_recusa'), "
            "(2, '2', '%1', true, 1, 'pdv_mudo')")
            .arg(mudo.ip()));
    const QString linhaRecusa = QStringLiteral("ConectaBancoPDV IP: 127.0.0.9 NOMEDB: pdv_recusa ");
    const QString linhaMudo =
        QStringLiteral("ConectaBancoPDV IP: %1 NOMEDB: pdv_mudo ").arg(mudo.ip());

    CaixasMudos mudos;
    // The schema run waits out the silent terminal once and records a reason for codcaixa 2 in
    // mudos. The refusing terminal fails fast and gets no reason.
    AtualizaBancosPDV(dm1_, log_, ui_, &mudos);
    EXPECT_EQ(mudo.conexoesAceitas(), 1);
    const std::optional<QString> motivo = mudos.motivo(2);
    EXPECT_TRUE(motivo);
    EXPECT_FALSE(mudos.motivo(1));

    EstadoCaixas estado(relogio_);
    // An import-side visit with its own EstadoCaixas, so a failure lands in ultimoErroImportacao;
    // it is given the run's CaixasMudos next.
    Visita visita = visitaDoCiclo(dm1_, log_, ui_, {}, LadoCiclo::Importacao, &estado,
                                  /*interrompe=*/nullptr);
    visita.mudos = &mudos;
    int passagens = 0;
    // The run left QListaCaixa at its end, so it is reread before the walk.
    dm1_.QListaCaixa.Refresh();
    visitaCaixas(dm1_.QListaCaixa, visita, [&](const CaixaVisitado&) {
        ++passagens;
        return true;
    });
    // Neither terminal reaches the callback. The silent one is skipped without a new connection,
    // and the refused one is tried and fails again.
    EXPECT_EQ(passagens, 0);
    EXPECT_EQ(mudo.conexoesAceitas(), 1);
    // The silent terminal is logged once, by the first run only; the refusing one is logged by
    // both.
    EXPECT_EQ(log().count(linhaMudo), 1) << log().toStdString();
    EXPECT_EQ(log().count(linhaRecusa), 2) << log().toStdString();
    const std::optional<SituacaoCaixa> situacao = estado.situacao(2);
    ASSERT_TRUE(motivo && situacao && situacao->ultimoErroImportacao);
    EXPECT_EQ(situacao->ultimoErroImportacao->tabela, QStringLiteral("ConectaBancoPDV"));
    // Why it was skipped: the reason of the time-out it was marked for.
    EXPECT_TRUE(situacao->ultimoErroImportacao->mensagem.endsWith(*motivo));
    // The recorded message ends with the reason but is longer, with text of its own in front.
    EXPECT_NE(situacao->ultimoErroImportacao->mensagem, *motivo);

    // The next run tries it again.
    CaixasMudos proximaRodada;
    // A new CaixasMudos carries no marks, so the silent terminal is contacted again.
    AtualizaBancosPDV(dm1_, log_, ui_, &proximaRodada);
    EXPECT_EQ(mudo.conexoesAceitas(), 2);
}

TEST_F(ConnectionsTest, EmptyTerminalListUpdatesNothingAndClearsTheStatus) {
    preparaCentral();
    ui_.status.clear();
    // With no terminals listed the update clears the status line once and logs nothing.
    AtualizaBancosPDV(dm1_, log_, ui_);
    EXPECT_TRUE(dm1_.QListaCaixa.registros().empty());
    EXPECT_EQ(ui_.status, QStringList{QString()});
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ConnectionsTest, TimeStampsUseTheServerClock) {
    preparaCentral();
    conexao().executa(QStringLiteral("insert into caixa (codcaixa, numerocaixa) values (7, '7')"));
    // Each call sets only its own column; the value is checked against the server's now(), not the
    // fixed client clock.
    dm1_.AtualizaDataHoraExportacao(7);
    const db::Result r = conexao().executa(QStringLiteral(
        "select datahoraexportacao is not null, datahoraimportacao is null,"
        " abs(extract(epoch from now() - datahoraexportacao)) < 60 from caixa where codcaixa = 7"));
    EXPECT_TRUE(r.valor(0, 0).toBool());
    EXPECT_TRUE(r.valor(0, 1).toBool());
    EXPECT_TRUE(r.valor(0, 2).toBool());
    dm1_.AtualizaDataHoraImportacao(7);
    EXPECT_EQ(conexao()
                  .executa(QStringLiteral(
                      "select count(*) from caixa where datahoraimportacao is not null"))
                  .valor(0, 0)
                  .toLongLong(),
              1);
    // With no setting for it in the ini, the synchronisation interval reads as 60000.
    EXPECT_EQ(dm1_.LeTempoSincronismo(), 60000);
}

} // namespace
} // namespace qv::test
