/*
 * Drives the self-update path against a local HTTP test server: the downloader TCDownload on its
 * own, the data module that turns its events into window updates and installs, and the full
 * renewal. In that renewal the updater is set aside, a package is fetched, checked and unpacked,
 * and the updater is put back when anything fails. The AtualizacaoTeste fixture supplies the
 * program folder, the server's table of served files, the recorded window and launcher, and the
 * log. Each test fills the table, starts a check and waits for the transfer to end before reading
 * what was recorded. The remaining tests cover renaming the updater aside and back, the entry-name
 * rules, package extraction and certificate checks over HTTPS.
 */
#include "persistence/TPrograma.h"
#include "selfupdate/ArquivosAtualizador.h"
#include "selfupdate/ConsultaVersao.h"
#include "selfupdate/ExtraiPacote.h"
#include "selfupdate/TArquivoInfo.h"
#include "selfupdate/TCDownload.h"
#include "selfupdate/TDMAtualizacaoAPI.h"
#include "support/AplicacaoQtTeste.h"
#include "support/AtualizacaoTeste.h"
#include "support/CertificadosTeste.h"
#include "support/GeradorPe.h"
#include "support/ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace qv {
namespace {

using test::AtualizacaoTeste;
using test::ServidorHttpTeste;

// Converts to std::string so gtest prints both sides of a failed comparison as readable text.
std::string s(const QString& texto) {
    return texto.toStdString();
}

// Returns a file's whole content, or the marker <ausente> when it cannot be opened, so a missing
// file fails comparisons with a visible value instead of matching an empty one.
QByteArray le(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<ausente>");
}

// The table expects bytes times 1000 over the elapsed ticks. 3000 bytes from tick 1000 to 3000
// give 1500, and 1000 bytes in one tick give 1000000. From 0xFFFFFFFF to 4 the unsigned difference
// is 5 ticks, so 10 bytes give 2000. With no tick elapsed there is no value at all, and 2^40 bytes
// over 1000 ticks must not overflow.
TEST(CalculaVelocidade, NadaNoMesmoTiqueDoInicio) {
    const struct {
        qint64 bytes;
        quint32 inicio, agora;
        std::optional<qint64> esperada;
    } casos[] = {
        {4096, 500, 500, std::nullopt}, // no division by zero
        {0, 500, 500, std::nullopt},
        {1000, 500, 501, 1000000},
        {3000, 1000, 3000, 1500},
        {10, 0xFFFFFFFFu, 4, 2000}, // the tick count wrapped
        {qint64(1) << 40, 0, 1000, qint64(1) << 40},
    };
    for (const auto& c : casos)
        EXPECT_EQ(calculaVelocidade(c.bytes, c.inicio, c.agora), c.esperada)
            << c.bytes << " " << c.agora;
}

// --- The downloader ---------------------------------------------------------------------

class DownloadTest : public AtualizacaoTeste {
protected:
    // One call of OnTerminarDownload as received; in the cases here arquivo names the local file
    // on success and is empty whenever sucesso is false.
    struct Fim {
        bool cancelado, sucesso;
        QString arquivo;
    };

    // Points the downloader at the fixture's temporary folder with the subfolder atualizacao, so
    // downloads land at the path arquivoLocal returns, and records every event in the vectors
    // below for the assertions.
    void SetUp() override {
        AtualizacaoTeste::SetUp();
        download.definePastaPrograma(pasta.path());
        download.definePastaDownload("atualizacao");
        download.OnIniciaDownload = [this](const QString& nome, int total) {
            inicios.push_back({nome, total});
        };
        download.OnRecebeDados = [this](const QString&, int velocidade, qint64 progresso) {
            velocidades.push_back(velocidade);
            progressos.push_back(progresso);
        };
        download.OnTerminarDownload = [this](bool cancelado, bool sucesso, const QString& arquivo) {
            fins.push_back({cancelado, sucesso, arquivo});
        };
    }

    // Returns once emAndamento turns false; ASSERT_TRUE stops the test if esperaAte gives up
    // first, so later checks never read half-finished vectors.
    void baixaEEspera(const QString& caminhoUrl) {
        download.Baixar(servidor.endereco() + caminhoUrl);
        ASSERT_TRUE(test::esperaAte([this] { return !download.emAndamento(); }));
    }

    QString arquivoLocal() const { return caminho("atualizacao/pacote.zip"); }

    TCDownload download;
    std::vector<std::pair<QString, int>> inicios;
    std::vector<int> velocidades;
    std::vector<qint64> progressos;
    std::vector<Fim> fins;
};

// Each byte is its index times 7, so a piece written at the wrong offset would change the file;
// eight pieces 30 ms apart make the downloader report progress several times.
TEST_F(DownloadTest, ProgressoEConclusao) {
    QByteArray corpo(256 * 1024, '\0');
    for (qsizetype i = 0; i < corpo.size(); ++i)
        corpo[i] = static_cast<char>(i * 7);
    arquivos["/pacotes/pacote-1.zip"] = resposta(corpo);
    arquivos["/pacotes/pacote-1.zip"].pedacos = 8;
    arquivos["/pacotes/pacote-1.zip"].intervaloMs = 30;
    baixaEEspera("/pacotes/pacote-1.zip");

    ASSERT_EQ(inicios.size(), 1u);
    EXPECT_EQ(s(inicios[0].first), "pacote-1.zip");
    EXPECT_EQ(inicios[0].second, corpo.size());
    ASSERT_GE(progressos.size(), 2u);
    // Progress is cumulative bytes: each report is larger than the one before, and the last never
    // exceeds the body.
    for (size_t i = 1; i < progressos.size(); ++i)
        EXPECT_GT(progressos[i], progressos[i - 1]);
    EXPECT_LE(progressos.back(), corpo.size());
    for (const int v : velocidades)
        EXPECT_GE(v, 0);

    ASSERT_EQ(fins.size(), 1u);
    EXPECT_FALSE(fins[0].cancelado);
    EXPECT_TRUE(fins[0].sucesso);
    EXPECT_EQ(s(fins[0].arquivo), s(arquivoLocal()));
    EXPECT_EQ(le(arquivoLocal()), corpo);

    // Exactly one HEAD reaches the server for the package, and every request, of any method, must
    // carry the no-cache header.
    EXPECT_EQ(pedidos("HEAD", "/pacotes/pacote-1.zip"), 1);
    for (const ServidorHttpTeste::Pedido& p : servidor.pedidos)
        EXPECT_EQ(p.cabecalhos.value("cache-control"), "no-cache");
}

// With the clock frozen, every reading equals the start tick, so calculaVelocidade returns nothing
// and OnRecebeDados is never called; the download still succeeds.
TEST_F(DownloadTest, RelogioParadoNoInicioNaoDaProgresso) {
    download.defineRelogio([] { return quint32(1234); });
    arquivos["/a.zip"] = resposta(QByteArray(64 * 1024, 'x'));
    arquivos["/a.zip"].pedacos = 4;
    arquivos["/a.zip"].intervaloMs = 10;
    baixaEEspera("/a.zip");
    EXPECT_TRUE(progressos.empty());
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_TRUE(fins[0].sucesso);
}

// The server has no such path. The download ends neither cancelled nor successful and with no file
// name, while whatever the server sent for it stays at the local path.
TEST_F(DownloadTest, Status404FalhaEMantemOArquivo) {
    baixaEEspera("/nao/existe.zip");
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_FALSE(fins[0].cancelado);
    EXPECT_FALSE(fins[0].sucesso);
    EXPECT_EQ(s(fins[0].arquivo), "");
    EXPECT_EQ(le(arquivoLocal()), "nada aqui");
}

// The old package is deleted before the connection is tried, and with the server stopped the
// failure is reported synchronously, without OnIniciaDownload.
TEST_F(DownloadTest, SemServidorTerminaNaHora) {
    ASSERT_TRUE(QDir().mkpath(caminho("atualizacao")));
    test::gravaArquivo(arquivoLocal(), "antigo");
    const QString url = servidor.endereco() + "/a.zip";
    servidor.para();
    download.Baixar(url);
    // Told before Baixar returns: no transfer was started.
    EXPECT_FALSE(download.emAndamento());
    EXPECT_TRUE(inicios.empty());
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_FALSE(fins[0].cancelado);
    EXPECT_FALSE(fins[0].sucesso);
    EXPECT_EQ(s(fins[0].arquivo), "");
    EXPECT_FALSE(QFile::exists(arquivoLocal())); // the old file went first
}

// Stop is called from inside the first data event. Twenty pieces 50 ms apart keep the transfer
// running long enough for that, and the end reports cancelled, not successful, with no file.
TEST_F(DownloadTest, StopCancela) {
    arquivos["/lento.zip"] = resposta(QByteArray(200 * 1024, 'x'));
    arquivos["/lento.zip"].pedacos = 20;
    arquivos["/lento.zip"].intervaloMs = 50;
    download.OnRecebeDados = [this](const QString&, int, qint64) { download.Stop(); };
    baixaEEspera("/lento.zip");
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_TRUE(fins[0].cancelado);
    EXPECT_FALSE(fins[0].sucesso);
    EXPECT_EQ(s(fins[0].arquivo), "");
}

// Only a finish that is neither cancelled nor failed and that names a file is passed to the
// install callback; the three other finishes each show the same failure text in the window. The
// window receives the announced total as its maximum and the progress as its position.
TEST(TDMAtualizacaoAPI, EventosChegamAJanelaEAInstalacao) {
    test::garanteAplicacaoQt();
    test::JanelaGravada janela;
    QStringList instalados;
    TDMAtualizacaoAPI dm(&janela, [&](const QString& arquivo) { instalados.append(arquivo); });
    dm.CDownload1IniciaDownload("a.zip", 5000);
    dm.CDownload1RecebeDados("a.zip", 42, 1200);
    dm.CDownload1TerminarDownload(true, true, "/p/a.zip");  // cancelled
    dm.CDownload1TerminarDownload(false, false, "");        // failed
    dm.CDownload1TerminarDownload(false, true, "");         // no file
    dm.CDownload1TerminarDownload(false, true, "/p/a.zip"); // arrived
    EXPECT_EQ(janela.maximos, std::vector<int>{5000});
    EXPECT_EQ(janela.posicoes, std::vector<qint64>{1200});
    const QString falha = QStringLiteral("Falha ao baixar a atualização.");
    EXPECT_EQ(janela.status, (QStringList{"Velocidade: 42 KB/s", falha, falha, falha}));
    EXPECT_EQ(instalados, QStringList{"/p/a.zip"});

    // Without a window nothing is shown, and a package is still installed.
    TDMAtualizacaoAPI semJanela(nullptr,
                                [&](const QString& arquivo) { instalados.append(arquivo); });
    // With a null window the display events do nothing, and the successful finish still calls the
    // install callback.
    semJanela.CDownload1IniciaDownload("a.zip", 1);
    semJanela.CDownload1RecebeDados("a.zip", 1, 1);
    semJanela.CDownload1TerminarDownload(false, false, "");
    semJanela.CDownload1TerminarDownload(false, true, "/p/b.zip");
    EXPECT_EQ(instalados, (QStringList{"/p/a.zip", "/p/b.zip"}));
}

// --- A package through the whole renewal ------------------------------------------------

class PacoteTest : public AtualizacaoTeste {
protected:
    // An updater at major 12 in the folder: the first check renews it.
    void SetUp() override {
        AtualizacaoTeste::SetUp();
        atualizador = gravaAtualizador("QuorvanteAtualizacao.exe", "12.0.0.0");
        conteudoOriginal = le(atualizador);
    }

    // Serves the response at caminhoUrl and makes the version service answer with major 12 and
    // that address, which is what a check needs to start a renewal.
    void serve(const QString& caminhoUrl, const ServidorHttpTeste::Resposta& r) {
        arquivos[caminhoUrl] = r;
        respondeVersao("QuorvanteAtualizacao", 12, servidor.endereco() + caminhoUrl);
    }

    // Builds the zip in the separate folder fora, so it never appears among the program folder's
    // files, and returns its bytes for serving.
    QByteArray zip(const std::vector<test::EntradaZip>& entradas) {
        const QString arquivo = fora.filePath("servido.zip");
        test::gravaZip(arquivo, entradas);
        return le(arquivo);
    }

    // The updater is back under its name, unchanged, nothing else of it around.
    void esperaAtualizadorRestaurado() {
        EXPECT_EQ(le(atualizador), conteudoOriginal);
        // Any name still carrying the set-aside marker would mean the renamed updater was left
        // behind.
        for (const QString& nome : arquivosNaPasta())
            EXPECT_FALSE(nome.contains("_QuorvanteAtualizacao_")) << s(nome);
        // The launcher must not have been called on these failure paths.
        EXPECT_TRUE(iniciador.chamadas.empty());
    }

    // Path of the updater written in SetUp; conteudoOriginal holds its bytes, which are compared
    // after each run.
    QString atualizador;
    QByteArray conteudoOriginal;
    QTemporaryDir fora;
};

// The version reply points at a path the server lacks, so the window ends with the failure text
// and one finish marked unsuccessful.
TEST_F(PacoteTest, Status404MostraFalhaENaoIniciaNada) {
    respondeVersao("QuorvanteAtualizacao", 12, servidor.endereco() + "/sumiu.zip");
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();
    ASSERT_NE(janela, nullptr);
    ASSERT_FALSE(janela->status.isEmpty());
    EXPECT_EQ(s(janela->status.back()), "Falha ao baixar a atualização.");
    EXPECT_EQ(janela->fins, std::vector<bool>{false});
    EXPECT_EQ(le(caminho("atualizacao/pacote.zip")), "nada aqui"); // what came stays
    esperaAtualizadorRestaurado();
}

// 17 is the length of the served text, reported as the download's total. The download succeeds,
// unpacking fails, and the updater comes back.
TEST_F(PacoteTest, PacoteQueNaoEZipDevolveOAtualizador) {
    serve("/pacotes/a.zip", resposta("isto nao e um zip"));
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();
    esperaAtualizadorRestaurado();
    EXPECT_EQ(le(caminho("atualizacao/pacote.zip")), "isto nao e um zip");
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->maximos, std::vector<int>{17});
    EXPECT_EQ(janela->fins, std::vector<bool>{true}); // the download itself went well
}

// The first entry is valid, yet the two entries that climb out of the folder make the whole
// package rejected. Nothing is written beside the folder, and the updater is restored.
TEST_F(PacoteTest, EntradaQueSobeDePastaRecusaOPacoteInteiro) {
    serve("/pacotes/a.zip", resposta(zip({{"QuorvanteAtualizacao.exe", "novo"},
                                          {"../fora.txt", "escapou"},
                                          {"sub/../../fora2.txt", "escapou"}})));
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();
    esperaAtualizadorRestaurado();
    EXPECT_FALSE(QFile::exists(raiz.filePath("fora.txt")));
    EXPECT_FALSE(QFile::exists(raiz.filePath("fora2.txt")));
}

TEST_F(PacoteTest, HostForaDaListaERecusadoComUmaLinhaDeLog) {
    // localhost is 127.0.0.1 too, but not the host the service is reached by.
    respondeVersao("QuorvanteAtualizacao", 12,
                   QStringLiteral("http://localhost:%1/pacotes/a.zip").arg(servidor.porta()));
    arquivos["/pacotes/a.zip"] = resposta(zip({{"QuorvanteAtualizacao.exe", "novo"}}));
    autoAtualizacao().ExecutaAtualizador("");

    // The host check happens before any request, so the server sees neither a HEAD nor a GET for
    // the package.
    EXPECT_EQ(pedidos("HEAD", "/pacotes/a.zip") + pedidos("GET", "/pacotes/a.zip"), 0);
    const QStringList log = linhasDoLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("BaixaAtualizador ")) << s(log[0]);
    EXPECT_TRUE(log[0].contains("localhost")) << s(log[0]);
    // The log line names the host but must not contain the configured token.
    EXPECT_FALSE(log[0].contains(configuracao.token));
    // No renewal possible: the updater that is there is started.
    ASSERT_EQ(iniciador.chamadas.size(), 1u);
    EXPECT_EQ(le(atualizador), conteudoOriginal);
}

// With pacoteHttp off, a package address on plain HTTP is refused without a GET; one log line
// mentions HTTPS, and the current updater is started once.
TEST_F(PacoteTest, PacoteEmHttpSimplesSoComAjusteExplicito) {
    configuracao.pacoteHttp = false;
    serve("/pacotes/a.zip", resposta(zip({{"QuorvanteAtualizacao.exe", "novo"}})));
    autoAtualizacao().ExecutaAtualizador("");
    EXPECT_EQ(pedidos("GET", "/pacotes/a.zip"), 0);
    const QStringList log = linhasDoLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("HTTPS")) << s(log[0]);
    EXPECT_EQ(iniciador.chamadas.size(), 1u);
}

// The name at the end of the address is only shown: a package called
// arquivo.ini cannot replace the program's settings.
TEST_F(PacoteTest, NomeDoEnderecoNaoTocaArquivosDoPrograma) {
    test::gravaArquivo(caminho("arquivo.ini"), "[bd]\nhost=10.0.0.1\n");
    serve("/config/arquivo.ini", resposta("[bd]\nhost=invasor\n"));
    autoAtualizacao().ExecutaAtualizador("");
    ASSERT_NE(autoAtualizacao().DMAtualizacaoAPI(), nullptr);
    // The name shown is the last part of the address, while the bytes go to
    // atualizacao/pacote.zip, so the settings file keeps its content.
    EXPECT_EQ(s(autoAtualizacao().DMAtualizacaoAPI()->CDownload1.nomeArquivo()), "arquivo.ini");
    esperaDownload();
    EXPECT_EQ(le(caminho("arquivo.ini")), "[bd]\nhost=10.0.0.1\n");
    EXPECT_EQ(le(caminho("atualizacao/pacote.zip")), "[bd]\nhost=invasor\n");
    esperaAtualizadorRestaurado();
}

// A package above the limit never reaches the folder, whether its size is
// announced (refused before the transfer) or not (cut at the limit, the part
// received deleted); one log line says why.
TEST_F(PacoteTest, PacoteAcimaDoLimiteNaoEBaixado) {
    configuracao.limitePacoteBytes = 64 * 1024;
    // Bytes that do not compress.
    std::mt19937 gerador(17);
    QByteArray ruido(100 * 1024, '\0');
    for (char& c : ruido)
        c = static_cast<char>(gerador());
    const QByteArray pacote = zip({{"QuorvanteAtualizacao.exe", "novo"}, {"ruido.bin", ruido}});
    ASSERT_GT(pacote.size(), configuracao.limitePacoteBytes);
    for (const bool anunciado : {true, false}) {
        SCOPED_TRACE(anunciado ? "anunciado" : "sem tamanho");
        ServidorHttpTeste::Resposta r = resposta(pacote);
        r.semTamanho = !anunciado;
        serve("/pacotes/a.zip", r);
        // Cleared per round so the GET count covers this round only: zero when the size is
        // announced, one when the transfer is cut at the limit.
        servidor.pedidos.clear();
        autoAtualizacao().BaixaAtualizador({});
        esperaDownload();
        EXPECT_EQ(pedidos("GET", "/pacotes/a.zip"), anunciado ? 0 : 1);
        EXPECT_FALSE(QFile::exists(caminho("atualizacao/pacote.zip")));
        EXPECT_FALSE(QFile::exists(caminho("ruido.bin")));
        esperaAtualizadorRestaurado();
        const QStringList log = linhasDoLog();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.back().startsWith("BaixaAtualizador ")) << s(log.back());
        // 65536 is limitePacoteBytes, 64 times 1024, quoted in the log line.
        EXPECT_TRUE(log.back().contains("o limite é 65536")) << s(log.back());
        // One package per run: the next try needs a run of its own.
        novaExecucao();
    }
}

TEST_F(PacoteTest, SemEspacoNoDiscoNadaEBaixado) {
    const QByteArray pacote = zip({{"QuorvanteAtualizacao.exe", "novo"}});
    serve("/pacotes/a.zip", resposta(pacote));
    QStringList pastas;
    // The stub records each folder asked about and reports one byte less than kReservaDisco plus
    // the package size, so the check refuses. It must be asked about the download folder exactly
    // once.
    autoAtualizacao().defineEspacoLivre([&](const QString& perguntada) {
        pastas << perguntada;
        return kReservaDisco + pacote.size() - 1;
    });
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();
    EXPECT_EQ(pedidos("GET", "/pacotes/a.zip"), 0);
    EXPECT_EQ(pastas, QStringList{caminho("atualizacao")});
    esperaAtualizadorRestaurado();
    const QStringList log = linhasDoLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("Espaço livre insuficiente")) << s(log[0]);
}

// Whoever closes the program is told before the first file is touched and
// after the last one is in place.
TEST_F(PacoteTest, InstalacaoAvisadaDoInicioAoFim) {
    const QByteArray novo = test::geraPe(test::blocoVersao("QuorvanteAtualizacao", "12.1.0.0"));
    serve("/pacotes/a.zip", resposta(zip({{"QuorvanteAtualizacao.exe", novo}})));
    struct Aviso {
        bool instalando, marcado;
        QByteArray atualizador;
    };
    std::vector<Aviso> avisos;
    // Each notice records the flag passed, the instalando state at that moment and the updater's
    // bytes. The first notice must come before the replacement and the second after it, with the
    // state cleared.
    autoAtualizacao().defineAvisoInstalacao([&](bool instalando) {
        avisos.push_back({instalando, autoAtualizacao().instalando(), le(atualizador)});
    });
    autoAtualizacao().ExecutaAtualizador("");
    esperaDownload();
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_TRUE(avisos[0].instalando && avisos[0].marcado);
    EXPECT_EQ(avisos[0].atualizador, conteudoOriginal);
    EXPECT_FALSE(avisos[1].instalando || avisos[1].marcado);
    EXPECT_EQ(avisos[1].atualizador, novo);
    EXPECT_FALSE(autoAtualizacao().instalando());
}

// --- Setting the updater aside and back ----------------------------------------------------

TEST_F(AtualizacaoTeste, AfastaEscolheOAtualizadorPeloNomeEVersao) {
    // Three files: an executable of version 11 under another name, the product's own name in upper
    // case with version 12, and a .dll that is never a candidate. The name match wins, and the
    // set-aside name appends the marker and the major version 12.
    gravaAtualizador("Copia.exe", "11.0.0.0");
    gravaAtualizador("QuorvanteAtualizacao.EXE", "12.0.0.0");
    gravaAtualizador("QuorvanteAtualizacao.dll", "12.0.0.0"); // not an .EXE
    const QString afastado = AfastaAtualizador(pasta.path(), "QuorvanteAtualizacao");
    EXPECT_EQ(s(afastado), s(caminho("QuorvanteAtualizacao.EXE_QuorvanteAtualizacao_12")));
    EXPECT_TRUE(QFile::exists(afastado));
    EXPECT_FALSE(QFile::exists(caminho("QuorvanteAtualizacao.EXE")));

    // Without one of the product's own name, the first candidate.
    const QString segundo = AfastaAtualizador(pasta.path(), "QuorvanteAtualizacao");
    EXPECT_EQ(s(segundo), s(caminho("Copia.exe_QuorvanteAtualizacao_11")));
    // None left.
    EXPECT_EQ(s(AfastaAtualizador(pasta.path(), "QuorvanteAtualizacao")), "");
}

// The base name and suffixes 1 to 4 are taken, so 5 is used. After the updater is written again, 6
// to 999 are taken too, with 5 holding the first one; no name is left, the call returns empty and
// the file stays.
TEST_F(AtualizacaoTeste, AfastaUsaOPrimeiroSufixoLivreAte999) {
    const QString atualizador = gravaAtualizador("QuorvanteAtualizacao.exe", "12.0.0.0");
    const QString base = atualizador + "_QuorvanteAtualizacao_12";
    test::gravaArquivo(base, "");
    for (int i = 1; i <= 4; ++i)
        test::gravaArquivo(base + "_" + QString::number(i), "");
    EXPECT_EQ(s(AfastaAtualizador(pasta.path(), "QuorvanteAtualizacao")), s(base + "_5"));

    gravaAtualizador("QuorvanteAtualizacao.exe", "12.0.0.0");
    for (int i = 6; i <= 999; ++i)
        test::gravaArquivo(base + "_" + QString::number(i), "");
    EXPECT_EQ(s(AfastaAtualizador(pasta.path(), "QuorvanteAtualizacao")), "");
    EXPECT_TRUE(QFile::exists(atualizador)); // every name taken: it stays
}

TEST_F(AtualizacaoTeste, AfastaReconheceOFabricanteOuOProduto) {
    // Candidates by maker (any product starting elsewhere) or by product prefix;
    // only the updater's product is set aside.
    test::gravaArquivo(caminho("A.exe"),
                       test::geraPe(test::blocoVersao("QuorvanteAtualizacao", "3.0", "Outra")));
    test::gravaArquivo(caminho("B.exe"), test::geraPe(test::blocoVersao("QuorvantePDV", "3.0")));
    EXPECT_EQ(s(AfastaAtualizador(pasta.path(), "QuorvanteAtualizacao")),
              s(caminho("A.exe_QuorvanteAtualizacao_3")));
}

TEST_F(AtualizacaoTeste, RestauraDevolveONomeAnterior) {
    const struct {
        const char* afastado;  // inside the folder; empty: the empty path
        const char* existente; // a file already at the previous name
        bool esperado;
        const char* restaurado;
    } casos[] = {
        {"QuorvanteAtualizacao.exe_QuorvanteAtualizacao_12", nullptr, true,
         "QuorvanteAtualizacao.exe"},
        {"Atualiza.EXE_QuorvanteAtualizacao_12_3", nullptr, true, "Atualiza.EXE"},
        {"a.exe_x.exe_y", nullptr, true, "a.exe"},
        {"QuorvanteAtualizacao.exe_QuorvanteAtualizacao_9", "QuorvanteAtualizacao.exe", false,
         nullptr},
        {"sem_marca_12", nullptr, false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.afastado);
        const QString afastado = caminho(c.afastado);
        test::gravaArquivo(afastado, "atualizador");
        if (c.existente) test::gravaArquivo(caminho(c.existente), "outro");
        EXPECT_EQ(RestauraAtualizador(afastado), c.esperado);
        if (c.restaurado) {
            EXPECT_EQ(le(caminho(c.restaurado)), "atualizador");
            EXPECT_FALSE(QFile::exists(afastado));
            QFile::remove(caminho(c.restaurado));
        } else {
            EXPECT_TRUE(QFile::exists(afastado));
        }
    }
    EXPECT_FALSE(RestauraAtualizador(""));
}

// --- Unpacking ---------------------------------------------------------------------------

TEST(ExtraiPacote, NomesDeEntradaAceitosERecusados) {
    // Backslashes become slashes, and a leading ./ and trailing slashes are dropped; dots inside
    // names are allowed. Parent steps, absolute or drive paths, colons as in drive letters or
    // streams, and names that end up empty are refused with an empty result.
    const struct {
        const char* nome;
        const char* caminho; // empty: refused
    } casos[] = {
        {"QuorvanteAtualizacao.exe", "QuorvanteAtualizacao.exe"},
        {"sub/pasta/a.dll", "sub/pasta/a.dll"},
        {"sub\\win\\b.dll", "sub/win/b.dll"},
        {"./c.txt", "c.txt"},
        {"d/", "d"},
        {"a..b/..c", "a..b/..c"},
        {"../fora.txt", ""},
        {"sub/../../fora.txt", ""},
        {"sub\\..\\x", ""},
        {"..", ""},
        {"/etc/passwd", ""},
        {"\\servidor\\x", ""},
        {"C:\\Windows\\x.dll", ""},
        {"c:x.dll", ""},
        {"arquivo.txt:fluxo", ""},
        {"", ""},
        {"./", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s(caminhoDaEntrada(c.nome)), c.caminho) << c.nome;
}

// destino is the program folder, created empty in SetUp inside the temporary folder fora; pacote
// is the zip beside it.
class ExtraiPacoteTest : public ::testing::Test {
protected:
    QTemporaryDir fora;
    QString destino() const { return fora.filePath("programa"); }
    QString pacote() const { return fora.filePath("pacote.zip"); }
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(destino())); }
};

// An existing file is overwritten, a directory entry becomes an empty folder, nested folders are
// created, and the zip is deleted after success.
TEST_F(ExtraiPacoteTest, ExtraiSubpastasSubstituiEApagaOPacote) {
    test::gravaArquivo(QDir(destino()).filePath("QuorvanteAtualizacao.exe"), "velho");
    test::gravaZip(
        pacote(),
        {{"QuorvanteAtualizacao.exe", "novo"}, {"vazia/", ""}, {"lib/plugins/p.dll", "plugin"}});
    EXPECT_TRUE(ExtraiPacote(pacote(), destino()));
    const QDir d(destino());
    EXPECT_EQ(le(d.filePath("QuorvanteAtualizacao.exe")), "novo");
    EXPECT_EQ(le(d.filePath("lib/plugins/p.dll")), "plugin");
    EXPECT_TRUE(QFileInfo(d.filePath("vazia")).isDir());
    EXPECT_FALSE(QFile::exists(pacote()));
}

// In each package a valid entry comes first, yet the folder stays empty, so the whole package is
// checked before anything is written; the zip is kept.
TEST_F(ExtraiPacoteTest, PacoteRecusadoNaoEscreveNada) {
    const std::vector<std::vector<test::EntradaZip>> recusados = {
        {{"a.txt", "a"}, {"link", "/etc/passwd", true}},
        {{"a.txt", "a"}, {"/tmp/absoluto.txt", "x"}},
        {{"a.txt", "a"}, {"../fora.txt", "x"}},
    };
    for (const auto& entradas : recusados) {
        test::gravaZip(pacote(), entradas);
        EXPECT_FALSE(ExtraiPacote(pacote(), destino()));
        EXPECT_TRUE(QDir(destino()).isEmpty()) << s(entradas[1].nome);
        EXPECT_TRUE(QFile::exists(pacote())); // kept on failure
    }
    test::gravaArquivo(pacote(), "nao e zip");
    EXPECT_FALSE(ExtraiPacote(pacote(), destino()));
    // A file that is not a zip and a missing file both return false.
    EXPECT_FALSE(ExtraiPacote(fora.filePath("nao-existe.zip"), destino()));
}

// --- HTTPS with a throw-away authority ------------------------------------------------------

TEST_F(DownloadTest, HttpsSoComCertificadoVerificado) {
    std::optional<test::CertificadosTeste> certificados = test::CertificadosTeste::cria();
    if (!certificados) GTEST_SKIP() << "openssl tool not available";
    const std::optional<QSslConfiguration> certo = certificados->servidor("IP:127.0.0.1");
    const std::optional<QSslConfiguration> outroNome = certificados->servidor("DNS:outro.exemplo");
    ASSERT_TRUE(certo && outroNome);

    ConfiguracaoAtualizacao comCa = configuracao;
    comCa.certificadoCa = certificados->arquivoCa();
    const struct {
        const char* descricao;
        const QSslConfiguration* servidor;
        bool confiaNaCa;
        bool sucesso;
    } casos[] = {
        {"autoridade confiavel, nome certo", &*certo, true, true},
        {"autoridade desconhecida", &*certo, false, false},
        {"nome do certificado nao confere", &*outroNome, true, false},
    };
    // A fresh HTTPS server per case answers the version path with JSON and anything else with the
    // package text; fins is cleared so each case sees only its own finish.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        test::ServidorHttpTeste https(c.servidor);
        https.responde = [](const ServidorHttpTeste::Pedido& p) {
            return p.caminho == "/getversao" ? resposta(R"({"versao":70})")
                                             : resposta("pacote https");
        };
        ASSERT_TRUE(https.inicia());
        const ConfiguracaoAtualizacao& usada = c.confiaNaCa ? comCa : configuracao;
        fins.clear();
        download.defineConfiguracaoTls(usada.configuracaoTls(), usada.tempoLimiteMs);
        download.Baixar(https.endereco() + "/a.zip");
        ASSERT_TRUE(test::esperaAte([this] { return !download.emAndamento(); }));
        ASSERT_EQ(fins.size(), 1u);
        EXPECT_EQ(fins[0].sucesso, c.sucesso);
        if (c.sucesso) {
            EXPECT_EQ(le(arquivoLocal()), "pacote https");
        }

        ConfiguracaoAtualizacao servico = usada;
        servico.endereco = https.endereco();
        QNetworkAccessManager rede;
        // The version query through the same TLS settings must succeed exactly when the download
        // did.
        EXPECT_EQ(ConsultaVersao("P", servico, rede) != nullptr, c.sucesso);
    }
}

} // namespace
} // namespace qv
