#include "platform/ProgramPaths.h"
#include "persistence/TPrograma.h"
#include "platform/ArgumentosProcesso.h"
#include "platform/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace qv {
namespace {

std::string s(const QString& texto) {
    return texto.toStdString();
}

TEST(ProgramPaths, CaminhosDerivadosDaPasta) {
    for (const char* pasta : {"/loja/sync", "/loja/sync/", "/loja//sync/./"}) {
        SCOPED_TRACE(pasta);
        const ProgramPaths caminhos{QString::fromLatin1(pasta)};
        EXPECT_EQ(s(caminhos.pasta()), "/loja/sync/");
        EXPECT_EQ(s(caminhos.nomeBase()), "QuorvanteRevezezidiDAR");
        EXPECT_EQ(s(caminhos.arquivoLog()), "/loja/sync/QuorvanteRevezezidiDAR.log");
        EXPECT_EQ(s(caminhos.arquivoLogRotacionado()), "/loja/sync/QuorvanteRevezezidiDAR.log.1");
        EXPECT_EQ(s(caminhos.pastaFotos()), "/loja/sync/LOG");
        EXPECT_EQ(s(caminhos.arquivoIni()), "/loja/sync/arquivo.ini");
    }
}

TEST(ProgramPaths, PastaRelativaViraAbsoluta) {
    const ProgramPaths caminhos{QStringLiteral("relativa/sub")};
    EXPECT_EQ(s(caminhos.pasta()), s(QDir::currentPath() + QStringLiteral("/relativa/sub/")));
}

TEST(ProgramPaths, OpcaoPastaNaLinhaDeComando) {
    const struct {
        QStringList argumentos;
        std::optional<std::string> esperada;
    } casos[] = {
        {{"prog"}, std::nullopt},
        {{"prog", "--pasta", "/dados/loja"}, "/dados/loja"},
        {{"prog", "--pasta=/dados/loja"}, "/dados/loja"},
        {{"prog", "--outra", "x", "--pasta", "/a b/c"}, "/a b/c"},
        {{"prog", "--pasta", "/primeira", "--pasta=/segunda"}, "/segunda"},
        {{"prog", "--pasta"}, std::nullopt},
        {{"prog", "--pasta="}, std::nullopt},
        {{"prog", "--pastas", "/x"}, std::nullopt},
        {{"--pasta", "/x"}, std::nullopt}, // the first element is the program's name
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(s(c.argumentos.join(QLatin1Char(' '))));
        const std::optional<QString> pasta = ProgramPaths::pastaInformada(c.argumentos);
        ASSERT_EQ(pasta.has_value(), c.esperada.has_value());
        if (pasta) {
            EXPECT_EQ(s(*pasta), *c.esperada);
        }
    }
}

TEST(ProgramPaths, LinhaDeComandoDoMain) {
    const char* const argv[] = {"prog", "--pasta", "/dados/S\xC3\xA3o Jo\xC3\xA3o"};
    EXPECT_EQ(s(ProgramPaths::daLinhaDeComando(argumentosDoProcesso(3, argv)).pasta()),
              "/dados/S\xC3\xA3o Jo\xC3\xA3o/");

    const char* const semOpcao[] = {"prog"};
    const ProgramPaths padrao = ProgramPaths::daLinhaDeComando(argumentosDoProcesso(1, semOpcao));
    // Without --pasta the files go beside the running executable.
    EXPECT_TRUE(QFileInfo::exists(padrao.pasta() + QStringLiteral("unit_tests")))
        << s(padrao.pasta());
}

// Windows hands the command line over as UTF-16; a folder outside the ANSI
// code page must arrive whole.
TEST(ArgumentosProcesso, ArgumentosLargosViramTexto) {
    const wchar_t* const argv[] = {
        L"C:\\Program Files\\Loja\\prog.exe", L"--pasta",
        L"C:\\ProgramData\\S\u00E3o Jo\u00E3o \u0141\u00F3d\u017A \u20AC", nullptr, L""};
    EXPECT_EQ(deArgumentosLargos(5, argv),
              (QStringList{
                  QStringLiteral("C:\\Program Files\\Loja\\prog.exe"), QStringLiteral("--pasta"),
                  QStringLiteral("C:\\ProgramData\\S\u00E3o Jo\u00E3o \u0141\u00F3d\u017A \u20AC"),
                  QString()}));
    EXPECT_TRUE(deArgumentosLargos(0, nullptr).isEmpty());
    EXPECT_EQ(ProgramPaths::pastaInformada(deArgumentosLargos(3, argv)),
              QStringLiteral("C:\\ProgramData\\S\u00E3o Jo\u00E3o \u0141\u00F3d\u017A \u20AC"));
}

// The log follows the program's own file name, so a renamed copy beside the
// original logs apart from it.
TEST(ProgramPaths, LogLevaONomeDoProgramaIniciado) {
    const struct {
        const char* programa;
        const char* log;
    } casos[] = {
        {"QuorvanteRevezezidiDAR", "QuorvanteRevezezidiDAR.log"},
        {"/opt/loja/SincronizaCaixas", "SincronizaCaixas.log"},
        {"C:\\Loja\\Sincroniza Loja 2.exe", "Sincroniza Loja 2.log"},
        {"./sinc.v2.exe", "sinc.v2.log"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        const ProgramPaths caminhos = ProgramPaths::daLinhaDeComando(
            {QString::fromUtf8(c.programa), QStringLiteral("--pasta"),
             QStringLiteral("/dados/loja")});
        EXPECT_EQ(s(caminhos.arquivoLog()), "/dados/loja/" + std::string(c.log));
        EXPECT_EQ(s(caminhos.arquivoLogRotacionado()), "/dados/loja/" + std::string(c.log) + ".1");
    }
    // No program name given: the running executable's.
    EXPECT_EQ(s(ProgramPaths::daLinhaDeComando(QStringList{}).nomeBase()), "unit_tests");
}

// The single-instance lock: in the data folder named by --pasta, which the
// window and the scheduled task share whatever account runs them; without
// one, in the temporary folder, as the program's own may be read-only.
TEST(ProgramPaths, PastaDaTrava) {
    EXPECT_EQ(s(ProgramPaths::daLinhaDeComando({"prog", "--pasta", "/dados/loja"}).pastaTrava()),
              "/dados/loja/");
    EXPECT_EQ(s(ProgramPaths::daLinhaDeComando({"prog", "--sincronizar"}).pastaTrava()),
              s(QDir::tempPath()));
    EXPECT_EQ(s(ProgramPaths(QStringLiteral("/dados/loja")).pastaTrava()), s(QDir::tempPath()));
}

// An entity saved without a folder goes to the program's folder: the --pasta
// one when the process was started with it, never beside the executable.
TEST(ProgramPaths, EntidadeSemPastaVaiParaAPastaDoProcesso) {
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "needs a process whose command line it makes (ctest runs each test alone)";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QByteArray caminho = pasta.path().toLocal8Bit();
    char nome[] = "QuorvanteRevezezidiDAR";
    char opcao[] = "--pasta";
    char* argv[] = {nome, opcao, caminho.data(), nullptr};
    int argc = 3;
    const QCoreApplication aplicacao(argc, argv);

    EXPECT_EQ(s(ProgramPaths::doProcesso().pasta()), s(pasta.path() + QLatin1Char('/')));
    TPrograma programa;
    programa.SetProjeto(QStringLiteral("QuorvanteRevezezidiDAR"));
    const QString salvo = programa.SaveToFile(QStringLiteral("Programa"));
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath(salvo))) << s(salvo);
    EXPECT_FALSE(
        QFileInfo::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') + salvo));
}

class SingleInstanceGuardTest : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    const QString nome = QStringLiteral("GuardaDeTeste");

    std::unique_ptr<SingleInstanceGuard> novaGuarda() {
        return std::make_unique<SingleInstanceGuard>(nome, pasta.path());
    }
};

TEST_F(SingleInstanceGuardTest, SegundaInstanciaVeAPrimeiraEnquantoElaVive) {
    ASSERT_TRUE(pasta.isValid());
    auto primeira = novaGuarda();
    EXPECT_FALSE(primeira->jaExiste());
    EXPECT_TRUE(novaGuarda()->jaExiste());

    primeira.reset();
    EXPECT_FALSE(novaGuarda()->jaExiste());
}

TEST_F(SingleInstanceGuardTest, TravaAntigaDeInstanciaVivaContinuaValendo) {
    ASSERT_TRUE(pasta.isValid());
    auto primeira = novaGuarda();
    ASSERT_FALSE(primeira->jaExiste());

    // The program runs for days; the lock's age must not make it look abandoned.
    QFile trava(primeira->arquivoTrava());
    ASSERT_TRUE(trava.open(QIODevice::ReadOnly));
    ASSERT_TRUE(trava.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                  QFileDevice::FileModificationTime));
    trava.close();

    EXPECT_TRUE(novaGuarda()->jaExiste());
}

TEST_F(SingleInstanceGuardTest, TravaDeProcessoMortoNaoImpedeNovoInicio) {
    ASSERT_TRUE(pasta.isValid());
    // What a killed instance leaves behind: its process id no longer exists.
    QFile trava(QDir(pasta.path()).absoluteFilePath(nome + QStringLiteral(".lock")));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.write("2147483646\nQuorvanteRevezezidiDAR\n\n");
    trava.close();

    auto guarda = novaGuarda();
    EXPECT_FALSE(guarda->jaExiste());
    EXPECT_TRUE(novaGuarda()->jaExiste());
}

} // namespace
} // namespace qv
