/*
 * Tests the self-update flow against a local HTTP server run by the AtualizacaoTeste fixture. It
 * covers the version query sent to the service, how its JSON answer is read, and the time and size
 * bounds on that answer. It also covers the settings read from the ini file, the handling of the
 * updater program in the program's folder, and starting a real process. The fixture's versoes and
 * arquivos maps decide what the server answers per project and per path. servidor.pedidos records
 * every request, iniciador records program starts instead of launching them, and linhasDoLog
 * returns what was logged. Version comparisons use the version block of the running test
 * executable.
 */
#include "connections/ArquivoIni.h"
#include "persistence/TPrograma.h"
#include "selfupdate/ConsultaVersao.h"
#include "selfupdate/ExecutaPrograma.h"
#include "selfupdate/TArquivoInfo.h"
#include "support/AplicacaoQtTeste.h"
#include "support/AtualizacaoTeste.h"
#include "support/GeradorPe.h"
#include "support/ZipTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qv {
namespace {

using test::AtualizacaoTeste;
using test::ServidorHttpTeste;

// Converts to std::string so that gtest prints mismatches as readable text.
std::string s(const QString& texto) {
    return texto.toStdString();
}

// The running test executable carries the program's own version block
// (InternalName QuorvanteRevezezidiDAR, FileVersion 62.0.0.0).
QString esteExecutavel() {
    return QCoreApplication::applicationFilePath();
}

// The project name sent as the "projeto" query item. It equals the InternalName in the test
// executable's version block.
constexpr char kProjeto[] = "QuorvanteRevezezidiDAR";

// One service answer: HTTP status and body, plus whether VerificaAtualizacao should report an
// update.
struct CasoVerificacao {
    const char* descricao;
    int status;
    const char* corpo;
    bool esperado;
};

class VerificaAtualizacaoTest : public AtualizacaoTeste,
                                public ::testing::WithParamInterface<CasoVerificacao> {};

TEST_P(VerificaAtualizacaoTest, RespostaDoServico) {
    const CasoVerificacao& c = GetParam();
    // Only this project gets an answer, served with the case's status and body.
    versoes[kProjeto] = resposta(c.corpo, c.status);
    EXPECT_EQ(autoAtualizacao(esteExecutavel()).VerificaAtualizacao(), c.esperado);

    // Exactly one request is made per check, whatever the outcome, so a failure is never retried.
    ASSERT_EQ(servidor.pedidos.size(), 1u);
    const ServidorHttpTeste::Pedido& pedido = servidor.pedidos.front();
    EXPECT_EQ(pedido.metodo, "GET");
    EXPECT_EQ(s(pedido.caminho), "/getversao");
    EXPECT_EQ(s(pedido.consulta.queryItemValue("projeto")), kProjeto);
    // The built-in credentials are now the settings' defaults.
    EXPECT_EQ(pedido.cabecalhos.value("authorization"),
              "Basic " + QByteArray("norvalt:@XVerdano81736492005538@x").toBase64());
    // Checking for an update never starts a program.
    EXPECT_TRUE(iniciador.chamadas.empty());
    EXPECT_TRUE(linhasDoLog().isEmpty()); // nothing is logged, failure or not
}

// The local version is 62. Only a strictly greater "versao", whose key may be in any letter case,
// on status 200 with a JSON body, yields true. Anything else yields false.
INSTANTIATE_TEST_SUITE_P(
    Casos, VerificaAtualizacaoTest,
    ::testing::Values(
        CasoVerificacao{"versao 63 contra 62", 200, R"({"versao":63,"url":"x"})", true},
        CasoVerificacao{"versao 62 igual", 200, R"({"versao":62})", false},
        CasoVerificacao{"versao 61 menor", 200, R"({"versao":61})", false},
        CasoVerificacao{"sem versao", 200, R"({"codprogramas":3,"nomeprograma":"x"})", false},
        CasoVerificacao{"chaves em maiusculas", 200, R"({"VERSAO":63,"Url":"x"})", true},
        CasoVerificacao{"chave com caixa mista", 200, R"({"Versao":63})", true},
        CasoVerificacao{"status 404", 404, R"({"versao":63})", false},
        CasoVerificacao{"status 500", 500, R"({"versao":63})", false},
        CasoVerificacao{"corpo vazio", 200, "", false},
        CasoVerificacao{"corpo que nao e JSON", 200, "<html>63</html>", false}),
    [](const ::testing::TestParamInfo<CasoVerificacao>& caso) {
        // Makes each description usable as a gtest name by replacing every non-alphanumeric
        // character with '_', e.g. "status 404" becomes "status_404".
        std::string nome = caso.param.descricao;
        for (char& c : nome)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return nome;
    });

TEST_F(AtualizacaoTeste, RedirecionamentoNaoESeguido) {
    // The 302 points at a path that would answer 63. Because the redirect is not followed, the
    // check gives false and /outro is never requested.
    versoes[kProjeto] = resposta("", 302);
    versoes[kProjeto].cabecalhos = {{"Location", "/outro"}};
    arquivos["/outro"] = resposta(R"({"versao":63})");
    EXPECT_FALSE(autoAtualizacao(esteExecutavel()).VerificaAtualizacao());
    EXPECT_EQ(pedidos("GET", "/outro"), 0);
}

TEST_F(AtualizacaoTeste, ServicoForaDoArOuMudoDaFalse) {
    // A service that takes the request and never answers: the time limit ends it.
    versoes[kProjeto].semResposta = true;
    // A short limit so that the request that is never answered ends quickly.
    configuracao.tempoLimiteMs = 300;
    EXPECT_FALSE(autoAtualizacao(esteExecutavel()).VerificaAtualizacao());

    // Nobody listens on the port any more.
    servidor.para();
    // With the connection refused, ConsultaVersao returns nullptr and still logs nothing.
    QNetworkAccessManager rede;
    EXPECT_EQ(ConsultaVersao(kProjeto, configuracao, rede), nullptr);
    EXPECT_TRUE(linhasDoLog().isEmpty());
}

// The start-up waits for this answer: it is bounded in time as a whole and
// in size, however the service sends it.
TEST_F(AtualizacaoTeste, RespostaLentaOuGrandeDemaisDaFalseNoPrazo) {
    // Bounds for this test: 600 ms for the whole exchange and 1 KiB for the body.
    configuracao.tempoLimiteMs = 600;
    configuracao.limiteRespostaBytes = 1024;
    const QByteArray pequena = R"({"versao":63,"url":"x"})";
    // Valid JSON of 4 KiB: the version, then blanks.
    const QByteArray grande = pequena.left(pequena.size() - 1) + QByteArray(4096, ' ') + "}";
    // Each case sends its body in pedacos pieces, intervaloMs apart. semTamanho leaves out the
    // announced length, so the size cap must be enforced while reading.
    const struct {
        const char* descricao;
        QByteArray corpo;
        int pedacos;
        int intervaloMs;
        bool semTamanho;
        bool esperado;
    } casos[] = {
        // Each piece comes well within Qt's transfer timeout, the whole not within the deadline.
        {"pingando", pequena, 12, 250, false, false},
        {"grande anunciada", grande, 1, 0, false, false},
        {"grande sem tamanho", grande, 1, 0, true, false},
        {"pequena no prazo", pequena, 2, 50, false, true},
    };
    // For example, "pingando" needs about 12 × 250 = 3000 ms, past the 600 ms deadline, so it must
    // fail. "pequena no prazo" needs about 2 × 50 = 100 ms. The 2000 ms check shows the deadline
    // cuts the exchange short instead of waiting for the body.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        ServidorHttpTeste::Resposta r = resposta(c.corpo);
        r.pedacos = c.pedacos;
        r.intervaloMs = c.intervaloMs;
        r.semTamanho = c.semTamanho;
        versoes[kProjeto] = r;
        QNetworkAccessManager rede;
        QElapsedTimer relogio;
        relogio.start();
        const std::unique_ptr<TPrograma> programa = ConsultaVersao(kProjeto, configuracao, rede);
        EXPECT_EQ(programa != nullptr, c.esperado);
        EXPECT_LT(relogio.elapsed(), 2000);
    }
    // The same slow answer through VerificaAtualizacao also gives false.
    versoes[kProjeto] = resposta(pequena);
    versoes[kProjeto].pedacos = 12;
    versoes[kProjeto].intervaloMs = 250;
    EXPECT_FALSE(autoAtualizacao(esteExecutavel()).VerificaAtualizacao());
}

TEST_F(AtualizacaoTeste, SemEnderecoOuSemNomeInternoNadaEPerguntado) {
    // Answers are ready both for the project and for an empty name. Any request that did go out
    // would therefore be answered, and the checks below show none is sent.
    respondeVersao(kProjeto, 63);
    respondeVersao(QString(), 63);
    QNetworkAccessManager rede;
    EXPECT_EQ(ConsultaVersao(QString(), configuracao, rede), nullptr);

    // A program file without InternalName.
    const QString semNome = caminho("semnome.exe");
    test::gravaArquivo(semNome, test::geraPe(test::blocoVersao("Outro", "1.0")));
    EXPECT_FALSE(autoAtualizacao(semNome).VerificaAtualizacao());
    EXPECT_TRUE(servidor.pedidos.empty());

    // With an empty service address, no request is made and nullptr is returned.
    ConfiguracaoAtualizacao semEndereco = configuracao;
    semEndereco.endereco.clear();
    EXPECT_EQ(ConsultaVersao(kProjeto, semEndereco, rede), nullptr);
    EXPECT_TRUE(servidor.pedidos.empty());
}

TEST_F(AtualizacaoTeste, ConsultaPreencheORegistro) {
    // The name holds '&', '+' and a blank, which must be encoded in the query to arrive intact.
    // The keys mix letter cases, and the unknown "extra" key is ignored.
    versoes["Proj & Cia+1"] = resposta(
        R"({"CODPROGRAMAS":9,"nomeprograma":"Nome","obs":"o","versao":14,"projeto":"p","url":"https://h/a.zip","NomeExe":"a.exe","extra":1})");
    QNetworkAccessManager rede;
    const std::unique_ptr<TPrograma> programa = ConsultaVersao("Proj & Cia+1", configuracao, rede);
    ASSERT_NE(programa, nullptr); // the project name reached the service intact
    EXPECT_EQ(programa->Codprogramas(), 9);
    EXPECT_EQ(s(programa->Nomeprograma()), "Nome");
    EXPECT_EQ(s(programa->Obs()), "o");
    EXPECT_EQ(programa->Versao(), 14);
    EXPECT_EQ(s(programa->Projeto()), "p");
    EXPECT_EQ(s(programa->Url()), "https://h/a.zip");
    EXPECT_EQ(s(programa->Nomeexe()), "a.exe");
}

TEST(ConfiguracaoAtualizacao, PadroesEChavesDoArquivo) {
    // An empty ini gives the defaults: no address, the built-in user and token, no allowed package
    // hosts, and plain HTTP packages off.
    const ConfiguracaoAtualizacao padrao = lerConfiguracaoAtualizacao(ArquivoIni());
    EXPECT_EQ(s(padrao.endereco), "");
    EXPECT_EQ(s(padrao.usuario), "norvalt");
    EXPECT_EQ(s(padrao.token), "@XVerdano81736492005538@x");
    EXPECT_TRUE(padrao.hostsPermitidos().isEmpty());
    EXPECT_FALSE(padrao.pacoteHttp);

    // Without hostspacote, the allowed host is the address's host, lowercased, with port and path
    // dropped.
    const ConfiguracaoAtualizacao lida = lerConfiguracaoAtualizacao(ArquivoIni::doConteudo(
        "[atualizacao]\nendereco=http://Atualiza.Exemplo:8084/\nusuario=u\ntoken=t\n"
        "pacotehttp=sim\ncertificadoca=/ca.pem\n"));
    EXPECT_EQ(s(lida.usuario), "u");
    EXPECT_EQ(s(lida.token), "t");
    EXPECT_EQ(s(lida.certificadoCa), "/ca.pem");
    EXPECT_FALSE(lida.pacoteHttp); // only exactly "SIM"
    EXPECT_EQ(lida.hostsPermitidos(), QStringList{"atualiza.exemplo"});

    const ConfiguracaoAtualizacao hosts = lerConfiguracaoAtualizacao(ArquivoIni::doConteudo(
        "[atualizacao]\nendereco=http://a.exemplo/\nhostspacote= Pacotes.Exemplo , cdn.exemplo,\n"
        "pacotehttp=SIM\n"));
    // hostspacote replaces the address's host. Entries are trimmed and lowercased, and the empty
    // entry after the trailing comma is dropped.
    EXPECT_EQ(hosts.hostsPermitidos(), (QStringList{"pacotes.exemplo", "cdn.exemplo"}));
    EXPECT_TRUE(hosts.pacoteHttp);

    // The bounds: the request's deadline (ms), the answer (KiB), a package (MiB).
    EXPECT_EQ(padrao.tempoLimiteMs, 30000);
    EXPECT_EQ(padrao.limiteRespostaBytes, 64 * 1024);
    EXPECT_EQ(padrao.limitePacoteBytes, 512LL * 1024 * 1024);
    // Units are applied on reading: prazoms as is, limiterespostakb × 1024, limitepacotemb × 1024
    // × 1024, so 3 gives 3145728 bytes.
    const ConfiguracaoAtualizacao limites = lerConfiguracaoAtualizacao(ArquivoIni::doConteudo(
        "[atualizacao]\nprazoms=1500\nlimiterespostakb=2\nlimitepacotemb=3\n"));
    EXPECT_EQ(limites.tempoLimiteMs, 1500);
    EXPECT_EQ(limites.limiteRespostaBytes, 2 * 1024);
    EXPECT_EQ(limites.limitePacoteBytes, 3 * 1024 * 1024);
    // Zero, negative or non-numeric values each fall back to their default.
    const ConfiguracaoAtualizacao invalidos = lerConfiguracaoAtualizacao(ArquivoIni::doConteudo(
        "[atualizacao]\nprazoms=0\nlimiterespostakb=-1\nlimitepacotemb=muito\n"));
    EXPECT_EQ(invalidos.tempoLimiteMs, 30000);
    EXPECT_EQ(invalidos.limiteRespostaBytes, 64 * 1024);
    EXPECT_EQ(invalidos.limitePacoteBytes, 512LL * 1024 * 1024);
}

// --- The updater in the program's folder -------------------------------------------------

class ExecutaAtualizadorTest : public AtualizacaoTeste {
protected:
    // The package the service points at: a ZIP holding an updater of this version.
    void oferecePacote(const QString& versaoArquivo) {
        // Builds the ZIP outside the program's folder and serves its bytes at a fixed path, so the
        // updater can only arrive through the download.
        const QString zip = fora.filePath("pacote-servido.zip");
        test::gravaZip(zip,
                       {{"QuorvanteAtualizacao.exe",
                         test::geraPe(test::blocoVersao("QuorvanteAtualizacao", versaoArquivo))}});
        QFile arquivo(zip);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        arquivos["/pacotes/atualizador.zip"] = resposta(arquivo.readAll());
    }
    // The URL placed in the service's answer, pointing at the served package.
    QString urlPacote() const { return servidor.endereco() + "/pacotes/atualizador.zip"; }

    QTemporaryDir fora; // outside the program's folder
};

TEST_F(ExecutaAtualizadorTest, AtualizadorEmDiaEIniciadoSemParametros) {
    // The local updater is at 63 and the service answers 63, so it is started as it is and nothing
    // is downloaded.
    const QString atualizador = gravaAtualizador("QuorvanteAtualizacao.exe", "63.0.0.0");
    // A second file at the same version but with another product name is not taken for the
    // updater.
    gravaAtualizador("OutroPrograma.exe", "63.0.0.0", "QuorvantePDV");
    respondeVersao("QuorvanteAtualizacao", 63, urlPacote());
    autoAtualizacao().ExecutaAtualizador("");

    // Started once, with no parameters, without waiting, in a normal window.
    ASSERT_EQ(iniciador.chamadas.size(), 1u);
    EXPECT_EQ(s(iniciador.chamadas[0].arquivo), s(atualizador));
    EXPECT_EQ(s(iniciador.chamadas[0].parametros), "");
    EXPECT_FALSE(iniciador.chamadas[0].espera);
    EXPECT_EQ(iniciador.chamadas[0].modo, ModoJanela::Normal);
    EXPECT_EQ(pedidos("GET", "/pacotes/atualizador.zip"), 0);
}

TEST_F(ExecutaAtualizadorTest, AlvoForcadoEntreAspasEGuardadoNaExecucao) {
    gravaAtualizador("QuorvanteAtualizacao.exe", "63.0.0.0");
    respondeVersao("QuorvanteAtualizacao", 63);
    // The target's surrounding blanks are trimmed and it is quoted after /FORCAR:. It is also
    // kept, so the later call with an empty target passes it again.
    autoAtualizacao().ExecutaAtualizador("  C:\\Quorvante PDV  ");
    autoAtualizacao().ExecutaAtualizador("");
    ASSERT_EQ(iniciador.chamadas.size(), 2u);
    EXPECT_EQ(s(iniciador.chamadas[0].parametros), "/FORCAR:\"C:\\Quorvante PDV\"");
    EXPECT_EQ(s(iniciador.chamadas[1].parametros), "/FORCAR:\"C:\\Quorvante PDV\"");
}

TEST_F(ExecutaAtualizadorTest, ServicoComVersaoMaiorRenovaOAtualizador) {
    gravaAtualizador("QuorvanteAtualizacao.exe", "63.0.0.0");
    // The service offers 64 against the local 63, so the updater must be renewed from the package.
    respondeVersao("QuorvanteAtualizacao", 64, urlPacote());
    oferecePacote("64.0.0.0");
    autoAtualizacao().ExecutaAtualizador("");
    EXPECT_TRUE(iniciador.chamadas.empty()); // not before the package is in
    // Waits for the asynchronous download, after which the new updater is started.
    esperaDownload();

    ASSERT_EQ(iniciador.chamadas.size(), 1u);
    EXPECT_EQ(s(iniciador.chamadas[0].arquivo), s(caminho("QuorvanteAtualizacao.exe")));
    // The version is read from the new file's version block, confirming the unpacked file replaced
    // the old one.
    EXPECT_EQ(TArquivoInfo(caminho("QuorvanteAtualizacao.exe")).GetVersao(), 64);
    // The old one was set aside and then deleted; the package was deleted too.
    EXPECT_EQ(arquivosNaPasta(), QStringList{"QuorvanteAtualizacao.exe"});
    EXPECT_FALSE(QFile::exists(caminho("atualizacao/pacote.zip")));
}

// With no updater in the folder, the package is fetched whatever the version answer.
TEST_F(ExecutaAtualizadorTest, SemAtualizadorBaixaOPacoteEDepoisIniciaONovo) {
    respondeVersao("QuorvanteAtualizacao", 63, urlPacote());
    oferecePacote("63.0.0.0");
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();

    // One HEAD and one GET of the package, so each is sent once per download.
    EXPECT_EQ(pedidos("HEAD", "/pacotes/atualizador.zip"), 1);
    EXPECT_EQ(pedidos("GET", "/pacotes/atualizador.zip"), 1);
    ASSERT_EQ(iniciador.chamadas.size(), 1u);
    EXPECT_EQ(s(iniciador.chamadas[0].arquivo), s(caminho("QuorvanteAtualizacao.exe")));
}

// Below major 13 the updater is renewed once per run even when the service
// offers nothing newer; after that it is started.
TEST_F(ExecutaAtualizadorTest, AtualizadorAbaixoDe13RenovadoUmaVezPorExecucao) {
    // Local 12, service also 12, package 12.5: the package is downloaded even though the service
    // offers nothing newer.
    gravaAtualizador("QuorvanteAtualizacao.exe", "12.0.0.0");
    respondeVersao("QuorvanteAtualizacao", 12, urlPacote());
    oferecePacote("12.5.0.0");
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();

    EXPECT_EQ(pedidos("GET", "/pacotes/atualizador.zip"), 1);
    ASSERT_EQ(iniciador.chamadas.size(), 1u); // the unpacked 12 was started, not renewed again
    // A second call in the same run neither downloads again nor renews. It starts the updater.
    autoAtualizacao().ExecutaAtualizador("");
    EXPECT_EQ(pedidos("GET", "/pacotes/atualizador.zip"), 1);
    EXPECT_EQ(iniciador.chamadas.size(), 2u);
}

// Two files with the updater's product name (a set-aside copy counts,
// whatever its extension): a package is fetched without comparing versions.
// The copy stays, so the folder still holds two afterwards: the one download
// of the run is not repeated and nothing is started.
TEST_F(ExecutaAtualizadorTest, DuasCopiasBaixamOPacoteUmaVezSo) {
    gravaAtualizador("QuorvanteAtualizacao.exe", "63.0.0.0");
    // A set-aside copy whose name no longer ends in .exe still counts as a copy of the updater.
    gravaAtualizador("QuorvanteAtualizacao.exe_QuorvanteAtualizacao_12", "12.0.0.0");
    respondeVersao("QuorvanteAtualizacao", 63, urlPacote());
    oferecePacote("63.0.0.0");
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();

    EXPECT_EQ(pedidos("GET", "/pacotes/atualizador.zip"), 1);
    // After the download the folder still holds two copies, so nothing is started.
    EXPECT_TRUE(iniciador.chamadas.empty());
    EXPECT_TRUE(arquivosNaPasta().contains("QuorvanteAtualizacao.exe_QuorvanteAtualizacao_12"));
}

TEST_F(ExecutaAtualizadorTest, SemRespostaDoServicoNadaEBaixado) {
    // No updater and no answer: no address to download from.
    autoAtualizacao().ExecutaAtualizador("");
    EXPECT_TRUE(iniciador.chamadas.empty());
    // The version query is still made once, even though nothing can be done with it.
    EXPECT_EQ(pedidos("GET", "/getversao"), 1);

    // An updater at 12 with no answer: renewal wanted, no address, so it is started.
    gravaAtualizador("QuorvanteAtualizacao.exe", "12.0.0.0");
    autoAtualizacao().ExecutaAtualizador("");
    // Renewal is wanted but there is no package address, so the existing 12 is started.
    EXPECT_EQ(iniciador.chamadas.size(), 1u);
}

TEST_F(ExecutaAtualizadorTest, FalhaAoIniciarOAtualizadorFicaNoLog) {
    const QString atualizador = gravaAtualizador("QuorvanteAtualizacao.exe", "63.0.0.0");
    respondeVersao("QuorvanteAtualizacao", 63);
    // What the shell answers when the person declines the elevation prompt.
    iniciador.recusa = "A operação foi cancelada pelo usuário.";
    // iniciador refuses this start with the text above, as the shell would.
    autoAtualizacao().ExecutaAtualizador("");

    ASSERT_EQ(iniciador.chamadas.size(), 1u);
    const QStringList log = linhasDoLog();
    // Exactly one log line, prefixed with the method name and ending with the updater's path and
    // the refusal text.
    ASSERT_EQ(log.size(), 1) << s(log.join('\n'));
    EXPECT_TRUE(log[0].startsWith("ExecutaAtualizador ")) << s(log[0]);
    EXPECT_TRUE(log[0].endsWith(":Não foi possível iniciar o atualizador " + atualizador +
                                ": A operação foi cancelada pelo usuário."))
        << s(log[0]);
}

// --- Starting another program for real ---------------------------------------------------

TEST(ExecutaPrograma, IniciaSemEsperarOuEsperaOFim) {
    // ExecutaPrograma is run for real here, so a Qt application object must exist.
    test::garanteAplicacaoQt();
    const QString sh = QStandardPaths::findExecutable("sh");
    // Skipped where no sh can be found, since the script below needs it.
    if (sh.isEmpty()) GTEST_SKIP() << "no sh";
    QTemporaryDir pasta;
    // The blank in the marker's name checks that quoted arguments reach the script as one.
    const QString marca = pasta.filePath("marca dupla");
    const QString script = pasta.filePath("grava.sh");
    // The script writes its first two arguments, joined by '|', into the file named by its third.
    test::gravaArquivo(script, "printf '%s|%s' \"$1\" \"$2\" > \"$3\"\n");

    // Waiting: the file is there when the call returns; quotes group words.
    EXPECT_TRUE(ExecutaPrograma(sh, "\"" + script + "\" /FORCAR:\"C:\\a b\" x \"" + marca + "\"",
                                true, ModoJanela::Oculta));
    QFile lido(marca);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // The quotes are removed and the words they group become one argument: /FORCAR:"C:\a b"
    // arrives as /FORCAR:C:\a b.
    EXPECT_EQ(lido.readAll(), "/FORCAR:C:\\a b|x");
    lido.close();

    // Without waiting, the call returns at once, so the test polls until the file has content.
    const QString solto = pasta.filePath("solto");
    EXPECT_TRUE(
        ExecutaPrograma(sh, "\"" + script + "\" a b \"" + solto + "\"", false, ModoJanela::Normal));
    EXPECT_TRUE(test::esperaAte([&] { return QFile(solto).size() > 0; }));

    // A program that cannot be started says why, waiting or not.
    for (const bool espera : {false, true}) {
        // ProgramaIniciado converts to false on failure and carries the reason in erro.
        const ProgramaIniciado r =
            ExecutaPrograma(pasta.filePath("nao-existe"), "", espera, ModoJanela::Normal);
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.erro.trimmed().isEmpty()) << espera;
    }
}

} // namespace
} // namespace qv
