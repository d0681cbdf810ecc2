/*
 * Tests the reading of the Windows version resource: PE files built in memory by the test
 * generators are written to a temporary directory and read through TArquivoInfo, while the lower
 * functions leBlocoVersao and BlocoVersao::interpreta are fed truncated data directly. The cases
 * cover the string table chosen by the translation list, the integer version taken from
 * FileVersion, the mapping of product names, caching of values after the first read, the update
 * comparison against an offered TPrograma and the block embedded in the test executable itself.
 */
#include "persistence/TPrograma.h"
#include "selfupdate/BlocoVersao.h"
#include "selfupdate/BlocoVersaoProprio.h"
#include "selfupdate/FonteBytes.h"
#include "selfupdate/LeBlocoVersao.h"
#include "selfupdate/TArquivoInfo.h"
#include "support/AplicacaoQtTeste.h"
#include "support/GeradorPe.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

using test::OpcoesBlocoVersao;
using test::OpcoesPe;

// Converting to std::string makes EXPECT_EQ print the text readably on failure.
std::string s(const QString& texto) {
    return texto.toStdString();
}

class ArquivoInfoTest : public ::testing::Test {
protected:
    // Each test gets its own directory, removed when the fixture is destroyed.
    QTemporaryDir pasta;

    // Reusing a name overwrites the earlier file, which the loops below rely on.
    QString grava(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(nome);
        test::gravaArquivo(caminho, conteudo);
        return caminho;
    }
};

TEST_F(ArquivoInfoTest, LeOsTextosDoBlocoEmArquivosPe) {
    OpcoesBlocoVersao completo;
    completo.textos = {{"Comments", "comentário"},
                       {"CompanyName", "Norvalt Sistemas"},
                       {"FileDescription", "Atualizador"},
                       {"FileVersion", "12.3.0.7"},
                       {"InternalName", "Interno"},
                       {"LegalCopyright", "(c) Norvalt"},
                       {"LegalTrademarks", "marca"},
                       {"OriginalFilename", "orig.exe"},
                       {"ProductName", "QuorvanteAtualizacao"},
                       {"ProductVersion", "12.3"}};
    // All four combinations of the two OpcoesPe flags, labelled in the trace as PE32+ and another
    // resource type placed before the version block.
    for (const bool pe32Mais : {false, true}) {
        for (const bool outroTipoAntes : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "PE32+ " << pe32Mais << ", outro tipo " << outroTipoAntes);
            TArquivoInfo info(grava("a.exe", test::geraPe(test::geraBlocoVersao(completo),
                                                          OpcoesPe{pe32Mais, outroTipoAntes})));
            EXPECT_EQ(s(info.GetComments()), "comentário");
            EXPECT_EQ(s(info.GetCompanyName()), "Norvalt Sistemas");
            EXPECT_EQ(s(info.GetDescription()), "Atualizador");
            EXPECT_EQ(s(info.GetInternalName()), "Interno");
            EXPECT_EQ(s(info.GetLegalCopyright()), "(c) Norvalt");
            EXPECT_EQ(s(info.GetLegalTrademarks()), "marca");
            EXPECT_EQ(s(info.GetOriginalFilename()), "orig.exe");
            EXPECT_EQ(s(info.GetProductName()), "QuorvanteAtualizacao");
            EXPECT_EQ(s(info.GetProductVersion()), "12.3");
            EXPECT_EQ(s(info.GetValue("FileVersion")), "12.3.0.7");
            EXPECT_EQ(s(info.Values("filedescription")), "Atualizador"); // keys in any case
            EXPECT_EQ(s(info.GetValue("NaoExiste")), "");
            EXPECT_EQ(info.GetVersao(), 12);
        }
    }
}

// The string table read is the one named by the first translation entry; a hex key in capitals
// still matches, while a table for another language or a block with no translation list gives an
// empty ProductName.
TEST_F(ArquivoInfoTest, ATabelaLidaEAdaPrimeiraTraducao) {
    const struct {
        const char* descricao;
        OpcoesBlocoVersao opcoes;
        std::string produto;
    } casos[] = {
        {"chave da tabela em maiúsculas",
         {{{"ProductName", "P"}}, {{0x0416, 0x04B0}}, "041604B0", false, false},
         "P"},
        {"outra tabela antes", {{{"ProductName", "P"}}, {{0x0416, 1200}}, "", true, false}, "P"},
        {"duas traduções: vale a primeira",
         {{{"ProductName", "P"}}, {{0x0416, 1252}, {0x0409, 1200}}, "", true, false},
         "P"},
        {"comprimento contado em bytes",
         {{{"ProductName", "P"}}, {{0x0416, 1200}}, "", false, true},
         "P"},
        {"tabela de outro idioma",
         {{{"ProductName", "P"}}, {{0x0416, 1200}}, "040904b0", false, false},
         ""},
        {"sem tabela de traduções", {{{"ProductName", "P"}}, {}, "041604b0", false, false}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Every case rewrites t.exe with its own block.
        TArquivoInfo info(grava("t.exe", test::geraPe(test::geraBlocoVersao(c.opcoes))));
        EXPECT_EQ(s(info.GetProductName()), c.produto);
    }
}

TEST_F(ArquivoInfoTest, ArquivoSemBlocoDaTextosVaziosEVersaoZero) {
    const QString semRecurso = grava("sem.exe", test::geraPe({}));
    const QString texto = grava("leia.txt", "apenas texto, nenhum programa");
    const QString vazio = grava("vazio.exe", {});
    // A PE without resources, a text file, an empty file and a missing path must all read as empty
    // strings, version 0 and no update.
    for (const QString& caminho : {semRecurso, texto, vazio, pasta.filePath("nao-existe.exe")}) {
        SCOPED_TRACE(s(caminho));
        TArquivoInfo info(caminho);
        EXPECT_EQ(s(info.GetProductName()), "");
        EXPECT_EQ(s(info.GetInternalName()), "");
        EXPECT_EQ(info.GetVersao(), 0);
        EXPECT_FALSE(info.PossuiAtualizacao());
    }
}

// Every prefix of a valid file is a damaged file: it must give nothing or the
// true block, never a read past its end (the address sanitizer build checks).
TEST_F(ArquivoInfoTest, ArquivoCortadoNaoLeAlemDoFim) {
    const QByteArray bloco = test::blocoVersao("QuorvanteAtualizacao", "12.0.0.0");
    const QByteArray pe = test::geraPe(bloco);
    // Stepping by 7 keeps the loop short while still cutting inside each header and the block.
    for (qsizetype n = 0; n < pe.size(); n += 7) {
        const QByteArray cortado = pe.left(n);
        const FonteMemoria fonte(cortado);
        const QByteArray lido = leBlocoVersao(fonte);
        EXPECT_TRUE(lido.isEmpty() || lido == bloco) << n;
    }
    // Every strict prefix of the bare block may parse or not, but must never yield the ProductName
    // string.
    for (qsizetype n = 0; n < bloco.size(); ++n) {
        const std::optional<BlocoVersao> parcial =
            BlocoVersao::interpreta(QByteArrayView(bloco).first(n));
        if (parcial) {
            EXPECT_EQ(s(parcial->texto("\\StringFileInfo\\041604b0\\ProductName")), "") << n;
        }
    }
}

TEST_F(ArquivoInfoTest, VersaoEONumeroAntesDoPrimeiroPonto) {
    // Only a whole int before the first dot counts: "6a.0" and ".5" give 0, and "99999999999.0"
    // gives 0 because it does not fit an int.
    const struct {
        const char* versaoArquivo;
        int esperada;
    } casos[] = {
        {"62.0.0.0", 62}, {"63", 63},  {"12.9", 12}, {"", 0},
        {"abc", 0},       {"6a.0", 0}, {".5", 0},    {"99999999999.0", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versaoArquivo);
        TArquivoInfo info(grava("v.exe", test::geraPe(test::blocoVersao("X", c.versaoArquivo))));
        EXPECT_EQ(info.GetVersao(), c.esperada);
    }
}

// GetProductName maps some names exactly, so spaces, capitals and trailing blanks decide; names
// without a mapping come back unchanged, and GetOriginalProductName always returns the name as
// stored.
TEST_F(ArquivoInfoTest, NomeDoProdutoMapeadoEOriginal) {
    const struct {
        const char* original;
        const char* mapeado;
    } casos[] = {
        {"Quorvante Retaguarda", "QuorvanteRetaguarda"},
        {"QuorvanteNFCe", "QuorvantePDV"},
        {"QuorvanteNFCE", "QuorvantePDV"},
        {"quorvantenfce", "quorvantenfce"}, // exact comparison
        {"Quorvante Retaguarda ", "Quorvante Retaguarda "},
        {"QuorvanteAtualizacao", "QuorvanteAtualizacao"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.original);
        TArquivoInfo info(grava("p.exe", test::geraPe(test::blocoVersao(c.original, "1.0"))));
        EXPECT_EQ(s(info.GetProductName()), c.mapeado);
        EXPECT_EQ(s(info.GetOriginalProductName()), c.original);
    }
}

TEST_F(ArquivoInfoTest, ValoresFicamEmCacheDepoisDaPrimeiraLeitura) {
    const QString caminho = grava("c.exe", test::geraPe(test::blocoVersao("Primeiro", "5.0")));
    TArquivoInfo info(caminho);
    EXPECT_EQ(s(info.GetProductName()), "Primeiro");
    // The file on disk changes after the first read, but the same object keeps the first block.
    test::gravaArquivo(caminho, test::geraPe(test::blocoVersao("Segundo", "6.0")));
    EXPECT_EQ(s(info.GetProductName()), "Primeiro");
    EXPECT_EQ(info.GetVersao(), 5); // the block was loaded once, with the first file
}

TEST_F(ArquivoInfoTest, PossuiAtualizacaoComparaOsNumerosMaiores) {
    TArquivoInfo info(grava("u.exe", test::geraPe(test::blocoVersao("X", "62.0.0.0"))));
    EXPECT_FALSE(info.PossuiAtualizacao()); // no answer
    // The file holds version 62: an offer of 61 or 62 gives false, only 63 gives true.
    for (const auto& [oferecida, esperado] : {std::pair{61, false}, {62, false}, {63, true}}) {
        TPrograma resposta;
        resposta.SetVersao(oferecida);
        info.SetPrograma(&resposta);
        EXPECT_EQ(info.PossuiAtualizacao(), esperado) << oferecida;
    }
}

// The block the program carries is found in its own file by the same reader.
TEST(BlocoVersaoProprio, EncontradoNoExecutavelDoTeste) {
    // applicationFilePath needs a QCoreApplication instance to exist.
    test::garanteAplicacaoQt();
    const QString executavel = QCoreApplication::applicationFilePath();
    const QByteArray lido = leBlocoVersao(executavel);
    ASSERT_FALSE(lido.isEmpty()) << s(executavel);
    // The block found in the executable must equal, byte for byte, the kBlocoVersaoPrograma array
    // compiled into the program.
    EXPECT_EQ(lido, QByteArray(reinterpret_cast<const char*>(kBlocoVersaoPrograma.data()),
                               static_cast<qsizetype>(kBlocoVersaoPrograma.size())));

    // TArquivoInfo on the same file must expose the strings and version of that block.
    TArquivoInfo info(executavel);
    EXPECT_EQ(s(info.GetInternalName()), "QuorvanteRevezezidiDAR");
    EXPECT_EQ(s(info.GetValue("FileVersion")), "62.0.0.0");
    EXPECT_EQ(info.GetVersao(), 62);
    EXPECT_EQ(s(info.GetProductName()), "QuorvanteRevezezidiDAR");
    EXPECT_EQ(s(info.GetCompanyName()), "Norvalt");
}

} // namespace
} // namespace qv
