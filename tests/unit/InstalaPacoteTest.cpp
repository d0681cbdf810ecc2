#include "selfupdate/ExtraiPacote.h"
#include "support/GeradorPe.h"
#include "support/ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

// A program folder with the files of the version in use, and a package
// beside it.
class InstalaPacoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(destino()));
        for (const auto& [nome, conteudo] : antigos)
            test::gravaArquivo(QDir(destino()).filePath(nome), conteudo);
    }
    QString destino() const { return fora.filePath("programa"); }
    QString pacote() const { return fora.filePath("pacote.zip"); }

    // Everything in the folder, hidden entries included, as name -> content
    // ("<pasta>" for a folder).
    std::map<QString, QByteArray> conteudo() const {
        std::map<QString, QByteArray> todos;
        const QDir d(destino());
        for (const QFileInfo& info : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System)) {
            QFile f(info.filePath());
            todos[info.fileName()] =
                info.isDir() ? QByteArray("<pasta>")
                             : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return todos;
    }

    QTemporaryDir fora;
    const std::map<QString, QByteArray> antigos{{"QuorvanteAtualizacao.exe", "atualizador antigo"},
                                                {"b", "um arquivo chamado b"},
                                                {"z.dll", "z antiga"}};
};

// A failure part of the way leaves the version in use whole: no file of it
// replaced, none of the package's added, no working folder left behind, the
// package kept.
TEST_F(InstalaPacoteTest, FalhaNoCaminhoDeixaAVersaoAntigaInteira) {
    const struct {
        const char* descricao;
        std::vector<test::EntradaZip> entradas;
    } casos[] = {
        // The last entry's checksum fails while it is unpacked.
        {"extracao",
         {{"QuorvanteAtualizacao.exe", "atualizador novo"},
          {"novo/n.dll", "n"},
          {"z.dll", "z nova, corrompida no pacote", false, true}}},
        // Everything unpacks, but the package needs a folder b where a file b is.
        {"troca",
         {{"QuorvanteAtualizacao.exe", "atualizador novo"}, {"b/x.dll", "x"}, {"z.dll", "z nova"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        test::gravaZip(pacote(), c.entradas);
        const ResultadoExtracao r = ExtraiPacote(pacote(), destino());
        EXPECT_FALSE(r);
        EXPECT_EQ(conteudo(), antigos);
        EXPECT_TRUE(QFile::exists(pacote()));
    }
}

TEST_F(InstalaPacoteTest, PacoteCompletoEntraInteiroEOsAntigosSaem) {
    test::gravaZip(pacote(), {{"QuorvanteAtualizacao.exe", "atualizador novo"},
                              {"vazia/", ""},
                              {"lib/plugins/p.dll", "plugin"},
                              {"z.dll", "z nova"}});
    const ResultadoExtracao r = ExtraiPacote(pacote(), destino());
    EXPECT_TRUE(r) << r.motivo.toStdString();
    const std::map<QString, QByteArray> esperado{{"QuorvanteAtualizacao.exe", "atualizador novo"},
                                                 {"b", "um arquivo chamado b"},
                                                 {"lib", "<pasta>"},
                                                 {"vazia", "<pasta>"},
                                                 {"z.dll", "z nova"}};
    EXPECT_EQ(conteudo(), esperado); // no working folder left
    QFile plugin(QDir(destino()).filePath("lib/plugins/p.dll"));
    ASSERT_TRUE(plugin.open(QIODevice::ReadOnly));
    EXPECT_EQ(plugin.readAll(), "plugin");
    EXPECT_FALSE(QFile::exists(pacote()));
}

// What a package unpacks to is bounded before anything is written: by the
// limit (a small archive of zeros can declare gigabytes) and by the free
// space of the folder's volume.
TEST_F(InstalaPacoteTest, PacoteQueNaoCabeERecusadoAntesDeEscrever) {
    test::gravaZip(pacote(), {{"QuorvanteAtualizacao.exe", "novo"},
                              {"zeros.bin", QByteArray(2 * 1024 * 1024, '\0')}});
    ASSERT_LT(QFileInfo(pacote()).size(), 1024 * 1024);
    const struct {
        const char* descricao;
        LimitesPacote limites;
        const char* motivo;
    } casos[] = {
        {"limite", {1024 * 1024, {}}, "o limite é 1048576"},
        {"disco",
         {-1, [](const QString&) { return kReservaDisco + 1024 * 1024; }},
         "Espaço livre insuficiente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        const ResultadoExtracao r = ExtraiPacote(pacote(), destino(), c.limites);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.motivo))) << r.motivo.toStdString();
        EXPECT_EQ(conteudo(), antigos);
        EXPECT_TRUE(QFile::exists(pacote()));
    }
    EXPECT_TRUE(ExtraiPacote(pacote(), destino(),
                             {3 * 1024 * 1024, [](const QString&) { return qint64(-1); }}));
}

} // namespace
} // namespace qv
