/*
 * Checks that a run given a data folder with --pasta reads and writes files only inside it. The
 * fixture builds an installed layout under one temporary root: the program copied into its own
 * folder, a data folder whose name has letters outside ASCII, and separate temp, home and working
 * folders. The ini is written in a legacy single-byte encoding with CRLF line ends and quoted
 * values. The central caixa table gets one unreachable terminal and one real one. After a run,
 * arquivosFora lists every file outside the data folder. A second fixture checks that the
 * self-update puts the updater and its download in the data folder.
 */
#include "support/AtualizacaoTeste.h"
#include "support/GeradorPe.h"
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"
#include "support/ZipTeste.h"

#include "app/Aplicacao.h"
#include "platform/ProgramPaths.h"
#include "platform/SingleInstanceGuard.h"
#include "selfupdate/TArquivoInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// Every file below `raiz` except those below `excetoPasta` (when given), relative to raiz.
QStringList arquivosFora(const QString& raiz, const QString& excetoPasta = {}) {
    QStringList achados;
    // Hidden and system files are included so that a dot-file or lock left anywhere is caught, at
    // any depth.
    QDirIterator it(raiz, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // The trailing slash keeps a sibling whose name merely starts with the same text from
        // being excluded.
        if (excetoPasta.isEmpty() || !caminho.startsWith(excetoPasta + QLatin1Char('/')))
            achados.append(QDir(raiz).relativeFilePath(caminho));
    }
    // Sorting makes the comparison with an expected list independent of directory order.
    achados.sort();
    return achados;
}

// The installed layout: the program in a folder of its own (Program Files,
// which its user cannot write), its data folder named by --pasta, with
// letters outside ASCII, and a temporary folder, a home and a working
// directory of the run's own, so that whatever lands outside the data folder
// is seen.
class PastaDeDadosTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(raiz_.isValid());
        for (const QString& pasta : {programa(), dados(), temporaria(), casa(), trabalho()})
            ASSERT_TRUE(QDir().mkpath(pasta)) << pasta.toStdString();
        // The copy is the only file the program folder should ever hold, which the final check
        // expects.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_EXECUTAVEL), executavel()));
        // The caixa rows below refer to codmodeloserie 1, so the model must exist first.
        conexao().executa(
            QStringLiteral("insert into modeloserie (codmodeloserie, modelo) values (1, '65')"));
        caixa(1, banco() + QStringLiteral("_nao_existe")); // unreachable: the log gets a line
        // The real terminal database; its caixa row later gets both timestamps.
        caixa(2, bancoExtra(QStringLiteral("pdv")));
        escreveIni();
    }

    QString programa() const {
        return raiz_.filePath(QStringLiteral("Arquivos de Programas/Loja"));
    }
    QString executavel() const { return programa() + QStringLiteral("/QuorvanteRevezezidiDAR"); }
    QString dados() const {
        // The data folder name contains non-ASCII letters, so any path handling that loses them
        // writes elsewhere and is caught.
        return raiz_.filePath(QStringLiteral("ProgramData/Loja S\u00E3o Jo\u00E3o \u20AC"));
    }
    QString temporaria() const { return raiz_.filePath(QStringLiteral("tmp")); }
    QString casa() const { return raiz_.filePath(QStringLiteral("home")); }
    QString trabalho() const { return raiz_.filePath(QStringLiteral("trabalho")); }

    void caixa(int numero, const QString& nomedb) {
        conexao().executa(
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, "
                "nomedb) values (:n, :numero, '127.0.0.1', true, 1, :db)"),
            {{QStringLiteral("n"), numero},
             {QStringLiteral("numero"), QString::number(numero)},
             {QStringLiteral("db"), nomedb}});
    }

    // As Notepad saves it in the ANSI code page, with quoted values.
    void escreveIni() {
        const db::ConnectionParams p = parametros();
        QFile ini(dados() + QStringLiteral("/arquivo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The first line is written as raw bytes rather than UTF-8, so the ini reader must accept
        // a line in a single-byte encoding.
        ini.write("; Configura\xE7\xE3o da loja \x93Matriz\x94 \x96 \x80\r\n");
        // Spaces around '=', double and single quotes and CRLF endings are all mixed in; toLatin1
        // keeps the file single-byte.
        ini.write(
            QStringLiteral(
                "[bd]\r\nhost = \"%1\"\r\nnome='%2'\r\n[dadosbanco]\r\nlogin=%3\r\nsenha=\"%4\"\r\n"
                "porta=%5\r\n[pdv]\r\nlogin=%3\r\nsenha=%4\r\nporta=%5\r\n[conexao]\r\ntempolimite="
                "3\r\n")
                .arg(p.servidor, banco(), p.usuario, p.senha, QString::number(p.porta))
                .toLatin1());
    }

    struct Saida {
        int codigo = -1;
        QString saida;
        QString erros;
    };
    Saida roda(const QString& opcao) const {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The XDG variables are dropped and HOME, TMPDIR and the working directory point under
        // raiz_, so any default location the program falls back to lands where arquivosFora sees
        // it.
        for (const char* nome :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
              "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            ambiente.remove(QString::fromLatin1(nome));
        ambiente.insert(QStringLiteral("TMPDIR"), temporaria());
        ambiente.insert(QStringLiteral("HOME"), casa());
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.setWorkingDirectory(trabalho());
        processo.start(executavel(), {opcao, QStringLiteral("--pasta"), dados()});
        EXPECT_TRUE(processo.waitForFinished(180000));
        Saida saida;
        saida.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        saida.saida = QString::fromUtf8(processo.readAllStandardOutput());
        saida.erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }
    QString textoLog() const {
        QFile f(dados() + QStringLiteral("/QuorvanteRevezezidiDAR.log"));
        // Read with the local 8-bit decoding rather than UTF-8.
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    QTemporaryDir raiz_;
};

TEST_F(PastaDeDadosTest, WithPastaTheRunReadsAndWritesOnlyInsideIt) {
    {
        // A lock in the temporary folder is not this layout's: the run goes on.
        const SingleInstanceGuard outra(QString::fromLatin1(SingleInstanceGuard::kNomePadrao),
                                        temporaria());
        ASSERT_FALSE(outra.jaExiste());
        const Saida r = roda(QStringLiteral("--sincronizar"));
        EXPECT_EQ(r.codigo, 0) << r.erros.toStdString() << textoLog().toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Ciclo concluído."))) << r.saida.toStdString();
    }
    EXPECT_EQ(conexao()
                  .executa(QStringLiteral(
                      "select count(*) from caixa where codcaixa = 2 and "
                      "datahoraimportacao is not null and datahoraexportacao is not null"))
                  .valor(0, 0)
                  .toInt(),
              1);
    // The checked text is a prefix of caixa 1's nomedb, so the connect line logged for the
    // unreachable terminal matches it.
    EXPECT_TRUE(
        textoLog().contains(QStringLiteral("ConectaBancoPDV IP: 127.0.0.1 NOMEDB: ") + banco()))
        << textoLog().toStdString();
    {
        // The window or a scheduled run holding the data folder's lock, whatever its account.
        const SingleInstanceGuard janela(QString::fromLatin1(SingleInstanceGuard::kNomePadrao),
                                         dados());
        ASSERT_FALSE(janela.jaExiste());
        const Saida r = roda(QStringLiteral("--importar"));
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.erros.contains(SingleInstanceGuard::mensagemJaExecutando()))
            << r.erros.toStdString();
    }

    // Everything the runs wrote, log and lock included, stayed under the data folder; only the
    // copied program lies outside.
    EXPECT_EQ(arquivosFora(raiz_.path(), dados()),
              QStringList{QStringLiteral("Arquivos de Programas/Loja/QuorvanteRevezezidiDAR")});
    EXPECT_TRUE(QFile::exists(dados() + QStringLiteral("/QuorvanteRevezezidiDAR.log")));
}

// The self-update keeps the updater and its downloads in the data folder: the
// program's own folder may not be written.
class PastaDeDadosAtualizacaoTest : public AtualizacaoTeste {
protected:
    QString dados() const { return raiz.filePath(QStringLiteral("dados")); }
};

TEST_F(PastaDeDadosAtualizacaoTest, UpdaterAndItsPackageGoToThePastaFolder) {
    ASSERT_TRUE(QDir().mkpath(dados()));
    QFile ini(dados() + QStringLiteral("/arquivo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Points the update service at the local test server; pacotehttp=SIM asks for the package over
    // HTTP.
    ini.write(QStringLiteral("[atualizacao]\nendereco=%1/\npacotehttp=SIM\n")
                  .arg(servidor.endereco())
                  .toUtf8());
    ini.close();
    const QString zip = raiz.filePath(QStringLiteral("servido.zip"));
    gravaZip(zip, {{"QuorvanteAtualizacao.exe",
                    geraPe(blocoVersao("QuorvanteAtualizacao", "63.0.0.0"))}});
    QFile pacote(zip);
    ASSERT_TRUE(pacote.open(QIODevice::ReadOnly));
    arquivos[QStringLiteral("/pacotes/atualizador.zip")] = resposta(pacote.readAll());
    // This program is older than the service's; the updater is missing.
    const QString projeto = TArquivoInfo(QCoreApplication::applicationFilePath()).GetInternalName();
    ASSERT_FALSE(projeto.isEmpty());
    respondeVersao(projeto, 9999);
    respondeVersao(QStringLiteral("QuorvanteAtualizacao"), 63,
                   servidor.endereco() + QStringLiteral("/pacotes/atualizador.zip"));

    RecordingUserInterface ui;
    // The program path given sits in another folder, while --pasta names dados().
    Aplicacao aplicacao(
        ProgramPaths::daLinhaDeComando({pasta.filePath(QStringLiteral("QuorvanteRevezezidiDAR")),
                                        QStringLiteral("--pasta"), dados()}),
        ui);
    EXPECT_TRUE(aplicacao.verificaAtualizacao());
    const QString atualizador = dados() + QStringLiteral("/QuorvanteAtualizacao.exe");
    // The download finishes in the background, so the file is polled for; on failure every file
    // under the root is printed.
    EXPECT_TRUE(esperaAte([&] { return QFile::exists(atualizador); }))
        << arquivosFora(raiz.path()).join(' ').toStdString();
    EXPECT_EQ(TArquivoInfo(atualizador).GetVersao(), 63);
    EXPECT_TRUE(QDir(dados() + QStringLiteral("/atualizacao")).exists());
    // servido.zip was written by the test itself, so it is the only file allowed outside dados().
    EXPECT_EQ(arquivosFora(raiz.path(), dados()), QStringList{QStringLiteral("servido.zip")});
    // Nothing was written beside the running executable.
    EXPECT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/QuorvanteAtualizacao.exe")));
}

} // namespace
} // namespace qv::test
