/*
 * Exercises LogArquivo, which appends two shapes of entry to the program's log. GravaLog writes
 * one-line entries, and GravaLogErro writes separator-framed error blocks, optionally with a
 * screenshot and an alert through the user interface. The fixture fixes the clock and points the
 * fallback log at a temporary folder, so exact file contents can be compared. Tests cover the
 * optional lines, rotation at kTamanhoRotacao, the fallback when the log cannot be opened, entries
 * from two threads staying whole, and how LiberarMemoria handles a failing action.
 */
#include "logs/LogArquivo.h"
#include "logs/LiberarMemoria.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"
#include "support/RecordingUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qv {
namespace {

// Seventy dashes and CRLF. It closes every entry and also opens each error block.
const std::string kSeparador = std::string(70, '-') + "\r\n";
// The date line that every error block carries for RelogioFixo's moment.
const std::string kDataHora = "Data / Hora : 12/12/2026 10:15:03\r\n";
// 26214400 bytes, above the 20 MiB rotation size of 20971520.
constexpr qint64 k25MB = 25 * 1024 * 1024;

// Always returns the same moment, so every timestamp in the expected text, and the screenshot's
// file name, are known in advance.
class RelogioFixo final : public Clock {
public:
    QDateTime agora() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 15, 3)); }
};

// Returns "<ausente>" when the file cannot be opened, so a missing file compares unequal to any
// expected content instead of stopping the test here.
std::string ler(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return "<ausente>";
    return arquivo.readAll().toStdString();
}

// Writes inicio, then resizes the file to tamanho, padding it with zeros. The file thus starts
// with a marker text and has an exact size.
void criaArquivo(const QString& caminho, qint64 tamanho, const QByteArray& inicio = {}) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(inicio);
    // An ASSERT in a void helper only leaves the helper; the calling test carries on.
    ASSERT_TRUE(arquivo.resize(tamanho)); // sparse: fast even for 25 MB
}

// Notes what the log file held when the alert went up.
class InterfaceQueLeOLog : public RecordingUserInterface {
public:
    // Set by the fixture to the log path, so the override knows which file to read.
    QString arquivoLog;
    std::string logNoAlerta;

    // Reads the log before passing the call on, so a test can see whether the entry was already on
    // disk when the alert appeared.
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& cancelar,
                      const QString& confirmar) override {
        logNoAlerta = ler(arquivoLog);
        return RecordingUserInterface::MostraAlerta(texto, tipo, cancelar, confirmar);
    }
};

// Members are initialised in declaration order. pasta must come before caminhos, which is built
// from its path, and caminhos, relogio and ui must come before log, which takes all three.
class LogArquivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(dadosDoUsuario.isValid());
        // Where the fallback log goes: the user's data folder, this test's own.
        antigoXdg = qgetenv("XDG_DATA_HOME");
        // Sends the fallback log into this test's own temporary folder; the fallback test checks
        // that its path starts there.
        qputenv("XDG_DATA_HOME", dadosDoUsuario.path().toLocal8Bit());
        ui.arquivoLog = caminhos.arquivoLog();
    }
    void TearDown() override {
        if (antigoXdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", antigoXdg);
    }

    // Reads the log at its normal path, or gives "<ausente>" if it is missing.
    std::string conteudo() const { return ler(caminhos.arquivoLog()); }

    QTemporaryDir pasta;
    QTemporaryDir dadosDoUsuario;
    QByteArray antigoXdg;
    ProgramPaths caminhos{pasta.path()};
    RelogioFixo relogio;
    InterfaceQueLeOLog ui;
    LogArquivo log{caminhos, relogio, &ui};
};

// A GravaLog entry is the context, a space, the timestamp, a colon, the message with no space
// after it, then CRLF and the separator.
TEST_F(LogArquivoTest, GravaLogAcrescentaDuasLinhas) {
    log.GravaLog(QStringLiteral("ConectaBancoPDV IP: 192.168.0.21 NOMEDB: pdv02"),
                 QStringLiteral("could not connect to server"));
    log.GravaLog(QStringLiteral("RecebeVenda"), QStringLiteral("Não foi possível gravar"));

    EXPECT_EQ(conteudo(),
              "ConectaBancoPDV IP: 192.168.0.21 NOMEDB: pdv02 12/12/2026 10:15:03:"
              "could not connect to server\r\n" +
                  kSeparador +
                  "RecebeVenda 12/12/2026 10:15:03:N\xC3\xA3o foi poss\xC3\xADvel gravar\r\n" +
                  kSeparador);
    // GravaLog never touches the user interface.
    EXPECT_TRUE(ui.chamadas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(caminhos.pastaFotos())); // only error entries make it
}

// With both flags false, an error block has the separator, the date, one labelled line per
// argument, the error and the separator again.
TEST_F(LogArquivoTest, GravaLogErroCompletoSemFotoNemAlerta) {
    log.GravaLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("caixa"),
                     QStringLiteral("AtivarDB"), QStringLiteral("senha inválida"), false, false);

    EXPECT_EQ(conteudo(), kSeparador + kDataHora +
                              "Modulo      : ConexaoBanco\r\n"
                              "Tabela      : caixa\r\n"
                              "Fun\xC3\xA7\xC3\xA3o      : AtivarDB\r\n"
                              "Erro        : senha inv\xC3\xA1lida\r\n" +
                              kSeparador);
    EXPECT_TRUE(ui.chamadas.isEmpty());
    // GravaLogErro creates the photo folder even when no photo is asked for.
    EXPECT_TRUE(QFileInfo(caminhos.pastaFotos()).isDir());
}

// Module, table and function lines appear only when their text has a visible character. Spaces,
// tabs, line breaks and control characters count as empty. A printed value keeps its surrounding
// whitespace, so " Funcoes " gives two spaces after the colon.
TEST_F(LogArquivoTest, LinhasOpcionaisSoComTextoVisivel) {
    const struct {
        const char* modulo;
        const char* tabela;
        const char* funcao;
        std::string linhas;
    } casos[] = {
        {"   ", "", "", ""},
        {"\t\r\n", "\x01", " \x1F ", ""},
        {" Funcoes ", "", "", "Modulo      :  Funcoes \r\n"},
        {"", "\tcaixa", "", "Tabela      : \tcaixa\r\n"},
        {"", "", "LiberarMemoria ", "Fun\xC3\xA7\xC3\xA3o      : LiberarMemoria \r\n"},
        {"M", "T", "F", "Modulo      : M\r\nTabela      : T\r\nFun\xC3\xA7\xC3\xA3o      : F\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        // Removing the log makes each case's content hold only its own entry.
        QFile::remove(caminhos.arquivoLog());
        log.GravaLogErro(QString::fromUtf8(c.modulo), QString::fromUtf8(c.tabela),
                         QString::fromUtf8(c.funcao), QStringLiteral("e"), false, false);
        EXPECT_EQ(conteudo(),
                  kSeparador + kDataHora + c.linhas + "Erro        : e\r\n" + kSeparador);
    }
}

// With both flags set, the block gains a Foto line naming the saved screenshot, placed before the
// error. A multi-line error is copied as it is, and the alert is raised once.
TEST_F(LogArquivoTest, ErroDeConexaoComFotoEAlerta) {
    const QString erro =
        QStringLiteral("Erro de Conexão com o Banco de Dados\r\nconnection refused");
    log.GravaLogErro(QString(), QString(), QStringLiteral("Conexao Banco de Dados"), erro, true,
                     true);

    // The screenshot goes in the LOG folder under the program folder, named from the fixed clock
    // as _dd-MM-yyyy_HH-mm-ss.bmp.
    const QString foto = pasta.path() + QStringLiteral("/LOG/_12-12-2026_10-15-03.bmp");
    const std::string esperado = kSeparador + kDataHora +
                                 "Fun\xC3\xA7\xC3\xA3o      : Conexao Banco de Dados\r\n"
                                 "Foto        : " +
                                 foto.toStdString() +
                                 "\r\n"
                                 "Erro        : Erro de Conex\xC3\xA3o com o Banco de Dados\r\n"
                                 "connection refused\r\n" +
                                 kSeparador;
    EXPECT_EQ(conteudo(), esperado);

    ASSERT_EQ(ui.capturas.size(), 1);
    EXPECT_EQ(ui.capturas.front().toStdString(), foto.toStdString());
    // The capture left a file at that path starting with the bytes "BM".
    EXPECT_TRUE(ler(foto).starts_with("BM"));

    ASSERT_EQ(ui.alertas.size(), 1u);
    EXPECT_EQ(ui.alertas.front().texto.toStdString(), erro.toStdString());
    EXPECT_EQ(ui.alertas.front().tipo, TTipoAlerta::TAPressioneESC);
    // The entry is complete on disk before the user is interrupted.
    EXPECT_EQ(ui.logNoAlerta, esperado);
}

// When the capture returns false or throws, only the Foto line is left out. The capture is still
// tried once, the alert is still shown, and nothing escapes the call.
TEST_F(LogArquivoTest, FalhaDaFotoSoTiraALinhaFoto) {
    const struct {
        const char* caso;
        bool sucesso;
        bool lanca;
    } casos[] = {
        {"captura responde false", false, false},
        {"captura lanca excecao", true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(caminhos.arquivoLog());
        ui.alertas.clear();
        ui.capturas.clear();
        // The recording interface's state is reset for each case, so the counts below cover only
        // this call.
        ui.capturaTemSucesso = c.sucesso;
        ui.capturaLancaExcecao = c.lanca;

        EXPECT_NO_THROW(log.GravaLogErro(QStringLiteral("Exporta"), QString(), QString(),
                                         QStringLiteral("falhou"), true, true));
        EXPECT_EQ(conteudo(), kSeparador + kDataHora + "Modulo      : Exporta\r\n" +
                                  "Erro        : falhou\r\n" + kSeparador);
        EXPECT_EQ(ui.capturas.size(), 1);
        EXPECT_EQ(ui.alertas.size(), 1u);
    }
}

// With a null interface, both flags are ignored: no Foto line, no alert, and no file in the photo
// folder.
TEST_F(LogArquivoTest, SemInterfaceNaoMostraNemFotografa) {
    LogArquivo semInterface{caminhos, relogio, nullptr};
    semInterface.GravaLogErro(QStringLiteral("M"), QString(), QString(), QStringLiteral("e"), true,
                              true);
    EXPECT_EQ(conteudo(),
              kSeparador + kDataHora + "Modulo      : M\r\nErro        : e\r\n" + kSeparador);
    EXPECT_TRUE(QDir(caminhos.pastaFotos()).isEmpty());
}

// The program folder a/b does not exist yet, so only GravaLogErro's folder creation can make the
// normal log reachable.
TEST_F(LogArquivoTest, GravaLogErroCriaAsPastasQueFaltam) {
    const ProgramPaths aninhados{pasta.path() + QStringLiteral("/a/b")};
    LogArquivo emPastaNova{aninhados, relogio, &ui};

    // GravaLog makes no folder: its entry goes to the fallback log.
    testing::internal::CaptureStderr();
    emPastaNova.GravaLog(QStringLiteral("c"), QStringLiteral("m"));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(QFileInfo::exists(aninhados.arquivoLog()));
    EXPECT_TRUE(
        ler(aninhados.arquivoLogReserva()).ends_with("c 12/12/2026 10:15:03:m\r\n" + kSeparador));

    emPastaNova.GravaLogErro(QStringLiteral("M"), QString(), QString(), QStringLiteral("e"), false,
                             false);
    EXPECT_TRUE(QFileInfo(aninhados.pastaFotos()).isDir());
    EXPECT_EQ(ler(aninhados.arquivoLog()),
              kSeparador + kDataHora + "Modulo      : M\r\nErro        : e\r\n" + kSeparador);
}

// Rotation happens at exactly 20 MiB and above: the size kTamanhoRotacao - 1 only appends, while
// 20971520 rotates. The whole old log replaces the rotated file, and the new log holds only the
// new entry.
TEST_F(LogArquivoTest, GravaLogErroRodaOArquivoAPartirDe20MiB) {
    const std::string entrada = kSeparador + kDataHora + "Erro        : e\r\n" + kSeparador;
    const struct {
        qint64 tamanho;
        bool roda;
    } casos[] = {
        {LogArquivo::kTamanhoRotacao - 1, false},
        {20971520, true},
        {k25MB, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tamanho);
        criaArquivo(caminhos.arquivoLog(), c.tamanho, "velho");
        criaArquivo(caminhos.arquivoLogRotacionado(), 6, "antigo");

        log.GravaLogErro(QString(), QString(), QString(), QStringLiteral("e"), false, false);

        const QFileInfo rodado(caminhos.arquivoLogRotacionado());
        const QFileInfo atual(caminhos.arquivoLog());
        if (c.roda) {
            EXPECT_EQ(rodado.size(), c.tamanho);
            EXPECT_TRUE(ler(rodado.filePath()).starts_with("velho"));
            EXPECT_EQ(conteudo(), entrada);
        } else {
            EXPECT_EQ(ler(rodado.filePath()), "antigo");
            EXPECT_EQ(atual.size(), c.tamanho + static_cast<qint64>(entrada.size()));
            EXPECT_TRUE(conteudo().ends_with(entrada));
        }
    }
}

// GravaLog does not rotate even at 25 MB; it only appends.
TEST_F(LogArquivoTest, GravaLogNuncaRoda) {
    criaArquivo(caminhos.arquivoLog(), k25MB, "velho");
    log.GravaLog(QStringLiteral("ExportaProduto"), QStringLiteral("erro"));

    const std::string entrada = "ExportaProduto 12/12/2026 10:15:03:erro\r\n" + kSeparador;
    EXPECT_FALSE(QFileInfo::exists(caminhos.arquivoLogRotacionado()));
    EXPECT_EQ(QFileInfo(caminhos.arquivoLog()).size(), k25MB + static_cast<qint64>(entrada.size()));
    EXPECT_TRUE(conteudo().ends_with(entrada));
}

// The rotated path is a folder with something in it. The failed rotation leaves the current log in
// place, and the entry is appended to it.
TEST_F(LogArquivoTest, FalhaAoRodarEIgnorada) {
    criaArquivo(caminhos.arquivoLog(), k25MB, "velho");
    // A rotated "file" that cannot be removed: a folder with something in it.
    ASSERT_TRUE(QDir().mkpath(caminhos.arquivoLogRotacionado() + QStringLiteral("/dentro")));

    EXPECT_NO_THROW(
        log.GravaLogErro(QString(), QString(), QString(), QStringLiteral("e"), false, false));
    const std::string entrada = kSeparador + kDataHora + "Erro        : e\r\n" + kSeparador;
    EXPECT_TRUE(conteudo().ends_with(entrada));
    EXPECT_EQ(QFileInfo(caminhos.arquivoLog()).size(), k25MB + static_cast<qint64>(entrada.size()));
}

// Splits captured standard error into lines and drops empty ones, so a trailing newline does not
// count as a notice.
std::vector<std::string> linhasDe(const std::string& texto) {
    std::vector<std::string> linhas;
    for (const QString& l :
         QString::fromStdString(texto).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        linhas.push_back(l.toStdString());
    return linhas;
}

// A program folder the user cannot write (Program Files): nothing may stop
// the caller. Every entry lands in the fallback log, the failure is told once
// on standard error, however many writers share that log.
TEST_F(LogArquivoTest, LogQueNaoAbreVaiParaOLogReservaEAvisaUmaVez) {
    const struct {
        const char* caso;
        QString pastaDoPrograma;
        bool logEhPasta;
    } casos[] = {
        // A file where the folder should be: refused even to root, unlike chmod.
        {"pasta do programa e um arquivo", pasta.path() + QStringLiteral("/arquivo"), false},
        {"log e uma pasta", pasta.path() + QStringLiteral("/outra"), true},
    };
    // Creates the plain file that the first case uses as its program folder.
    ASSERT_TRUE(QFile(pasta.path() + QStringLiteral("/arquivo")).open(QIODevice::WriteOnly));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const ProgramPaths ruins{c.pastaDoPrograma};
        if (c.logEhPasta) {
            ASSERT_TRUE(QDir().mkpath(ruins.arquivoLog()));
        }
        // Removes the fallback log so the notice, if written, is the first thing in it.
        QFile::remove(ruins.arquivoLogReserva());
        ui.chamadas.clear();
        ui.alertas.clear();

        testing::internal::CaptureStderr();
        {
            // The first writer is destroyed at the end of this block, before the second is made.
            // Even so, only one notice appears for the two writers.
            LogArquivo logRuim{ruins, relogio, &ui};
            EXPECT_NO_THROW(
                logRuim.GravaLog(QStringLiteral("ConectaBancoPDV"), QStringLiteral("m1")));
            EXPECT_NO_THROW(logRuim.GravaLogErro(QStringLiteral("M"), QString(), QString(),
                                                 QStringLiteral("e2"), true, false));
        }
        LogArquivo outroEscritor{ruins, relogio, nullptr};
        EXPECT_NO_THROW(
            outroEscritor.GravaLog(QStringLiteral("RecebeVenda"), QStringLiteral("m3")));
        const std::vector<std::string> avisos = linhasDe(testing::internal::GetCapturedStderr());

        // Exactly one notice, naming both the log that failed and the fallback log, in native
        // separators.
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_TRUE(avisos[0].find(QDir::toNativeSeparators(ruins.arquivoLog()).toStdString()) !=
                    std::string::npos)
            << avisos[0];
        EXPECT_TRUE(
            avisos[0].find(QDir::toNativeSeparators(ruins.arquivoLogReserva()).toStdString()) !=
            std::string::npos)
            << avisos[0];
        EXPECT_TRUE(ruins.arquivoLogReserva().startsWith(dadosDoUsuario.path()))
            << ruins.arquivoLogReserva().toStdString();

        // The notice heads the fallback log, then every entry in order.
        const std::string reserva = ler(ruins.arquivoLogReserva());
        // The notice is also written as the fallback log's first entry, in GravaLog form with
        // "LogArquivo" as the context.
        EXPECT_TRUE(reserva.starts_with("LogArquivo 12/12/2026 10:15:03:" + avisos[0] + "\r\n" +
                                        kSeparador))
            << reserva;
        // m1, the error block and m3 follow one another without gaps, from both writers.
        EXPECT_TRUE(reserva.ends_with("ConectaBancoPDV 12/12/2026 10:15:03:m1\r\n" + kSeparador +
                                      kSeparador + kDataHora +
                                      "Modulo      : M\r\nErro        : e2\r\n" + kSeparador +
                                      "RecebeVenda 12/12/2026 10:15:03:m3\r\n" + kSeparador))
            << reserva;
        // The error is still shown.
        ASSERT_EQ(ui.alertas.size(), 1u);
        EXPECT_EQ(ui.alertas.front().texto.toStdString(), "e2");
    }
}

// Neither the log nor the fallback can be written: still one line on standard
// error, and the caller goes on.
TEST_F(LogArquivoTest, SemLogNemReservaAvisaUmaVezESegue) {
    ASSERT_TRUE(QFile(pasta.path() + QStringLiteral("/arquivo")).open(QIODevice::WriteOnly));
    const ProgramPaths ruins{pasta.path() + QStringLiteral("/arquivo")};
    // The user's data folder is a file too.
    qputenv("XDG_DATA_HOME", (pasta.path() + QStringLiteral("/arquivo")).toLocal8Bit());

    testing::internal::CaptureStderr();
    LogArquivo logRuim{ruins, relogio, &ui};
    EXPECT_NO_THROW(logRuim.GravaLog(QStringLiteral("c"), QStringLiteral("m")));
    EXPECT_NO_THROW(logRuim.GravaLogErro(QStringLiteral("M"), QString(), QString(),
                                         QStringLiteral("e"), true, true));
    const std::vector<std::string> avisos = linhasDe(testing::internal::GetCapturedStderr());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].find("nem o log reserva") != std::string::npos) << avisos[0];
    EXPECT_EQ(ui.alertas.size(), 1u);
}

// A screen capture that waits for another thread, as the cycles' thread
// waits for the window's; it saves nothing.
class CapturaDemorada : public RecordingUserInterface {
public:
    bool CapturaTela(const QString&) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    }
};

// The window's thread and the cycles' thread log to the same file, each
// through its own writer, one of them taking screenshots: every entry must
// come out whole.
TEST_F(LogArquivoTest, DuasThreadsNaoMisturamEntradas) {
    constexpr int kEntradas = 200;
    CapturaDemorada lenta;
    LogArquivo comFoto{caminhos, relogio, &lenta};
    LogArquivo outro{caminhos, relogio, nullptr};
    const auto escreve = [](LogArquivo& alvo, const QString& quem) {
        for (int i = 0; i < kEntradas; ++i) {
            if (i % 2 == 0)
                alvo.GravaLog(quem, QStringLiteral("linha %1").arg(i));
            else
                alvo.GravaLogErro(quem, QStringLiteral("tabela"), QStringLiteral("funcao"),
                                  QStringLiteral("erro %1").arg(i), false, true);
        }
    };
    std::thread primeira([&] { escreve(comFoto, QStringLiteral("A")); });
    std::thread segunda([&] { escreve(outro, QStringLiteral("B")); });
    primeira.join();
    segunda.join();

    // Cut the file back into entries and check each one's shape; stop at
    // the first broken one.
    const QStringList linhas = QString::fromStdString(conteudo()).split(QStringLiteral("\r\n"));
    const QString separador = LogArquivo::separador();
    int simples = 0;
    int blocos = 0;
    // A line equal to the separator starts an error block, because every simple entry's own
    // trailing separator is consumed with it. Any misplaced line fails at the first broken entry.
    for (int i = 0; i + 1 < linhas.size();) {
        // A block runs separator, date, module, table, function, error, separator, with no Foto
        // line since no capture succeeds.
        if (linhas[i] == separador) { // an error block: 7 lines from separator to separator
            ASSERT_LT(i + 6, linhas.size());
            ASSERT_TRUE(linhas[i + 1].startsWith(QStringLiteral("Data / Hora : "))) << i;
            ASSERT_TRUE(linhas[i + 5].startsWith(QStringLiteral("Erro        : erro "))) << i;
            ASSERT_EQ(linhas[i + 6], separador) << i;
            ++blocos;
            i += 7;
        } else {
            ASSERT_TRUE(linhas[i].contains(QStringLiteral(":linha "))) << i;
            ASSERT_EQ(linhas[i + 1], separador) << i;
            ++simples;
            i += 2;
        }
    }
    // Each thread writes 100 simple entries and 100 blocks (even and odd i), so both counts add up
    // to 200.
    EXPECT_EQ(simples, kEntradas);
    EXPECT_EQ(blocos, kEntradas);
}

// When the action does not fail, only the message pump runs and no log file is created.
TEST_F(LogArquivoTest, LiberarMemoriaSemErroSoProcessaMensagens) {
    LiberarMemoria(log, ui);
    EXPECT_EQ(ui.chamadas, QStringList{QStringLiteral("ProcessaMensagens")});
    EXPECT_FALSE(QFileInfo::exists(caminhos.arquivoLog()));
}

TEST_F(LogArquivoTest, LiberarMemoriaRegistraEMostraAFalha) {
    // The exception's text becomes the error, with module "Funcoes" and function "LiberarMemoria".
    // The alert is shown before messages are processed.
    LiberarMemoria(log, ui, [] { throw std::runtime_error("Acesso negado."); });

    EXPECT_EQ(conteudo(), kSeparador + kDataHora +
                              "Modulo      : Funcoes\r\n"
                              "Fun\xC3\xA7\xC3\xA3o      : LiberarMemoria\r\n"
                              "Erro        : Acesso negado.\r\n" +
                              kSeparador);
    EXPECT_EQ(ui.chamadas, (QStringList{QStringLiteral("MostraAlerta(Acesso negado.)"),
                                        QStringLiteral("ProcessaMensagens")}));
    ASSERT_EQ(ui.alertas.size(), 1u);
    EXPECT_EQ(ui.alertas.front().tipo, TTipoAlerta::TAPressioneESC);
}

// The log path is a folder, so the entry goes to the fallback log. The alert is still shown and
// messages are still processed.
TEST_F(LogArquivoTest, LiberarMemoriaProcessaMensagensMesmoSemConseguirRegistrar) {
    ASSERT_TRUE(QDir().mkpath(caminhos.arquivoLog())); // the log cannot be opened
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(LiberarMemoria(log, ui, [] { throw std::runtime_error("falhou"); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ui.chamadas, (QStringList{QStringLiteral("MostraAlerta(falhou)"),
                                        QStringLiteral("ProcessaMensagens")}));
    EXPECT_TRUE(
        ler(caminhos.arquivoLogReserva()).ends_with("Erro        : falhou\r\n" + kSeparador));
}

} // namespace
} // namespace qv
