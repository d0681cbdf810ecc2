/*
 * Tests TBlob, which holds bytes that can be read and set as Base64, loaded from a query column or
 * a file with optional zlib compression, and turned into a picture whose type comes from its
 * leading bytes. It also tests the zlib and gzip helpers of Compressao. Errors are thrown as Erro,
 * and the tests check both the messages and that a refused input leaves the earlier state
 * unchanged.
 */
#include "persistence/Compressao.h"
#include "persistence/TBlob.h"
#include "platform/Erro.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qv {
namespace {

// The given leading bytes, padded to the 44 bytes a picture needs at least.
QByteArray comeco(QByteArray cabecalho, qsizetype tamanho = 64) {
    // Resizing only grows: a header longer than tamanho is kept whole, and the padding is zero
    // bytes.
    cabecalho.resize(std::max(tamanho, cabecalho.size()), '\0');
    return cabecalho;
}

QByteArray emf() {
    // Zero-padded to 64 bytes, with four bytes replaced at offset 40.
    QByteArray b = comeco(QByteArray("\x01\x00\x00\x00", 4));
    b.replace(40, 4, " EMF");
    return b;
}

TEST(EntidadeBlob, Base64AcompanhaOsBytes) {
    TBlob blob;
    blob.SetBytes(QByteArray("\x00\xFF\x10", 3));
    EXPECT_EQ(blob.Base64String().toStdString(), "AP8Q");
    blob.SetBase64(QStringLiteral("aGVsbG8="));
    EXPECT_EQ(blob.Base64Bytes(), QByteArray("hello"));
    EXPECT_EQ(blob.Base64String().toStdString(), "aGVsbG8=");
    // Text that is not Base64 throws, and the bytes set before it are still there.
    EXPECT_THROW(blob.SetBase64(QStringLiteral("não")), Erro);
    EXPECT_EQ(blob.Base64Bytes(), QByteArray("hello")); // a refused text changes nothing
}

TEST(EntidadeBlob, CampoDaConsulta) {
    TBlob blob;
    // The bool argument asks for zlib compression: 300 equal bytes are stored shorter and expand
    // to the original, while without it the value is stored as given. A column flagged as not blob
    // throws, with the column name in the message.
    blob.SetBlobField({QStringLiteral("foto"), true, QByteArray(300, 'a')}, true);
    EXPECT_EQ(blob.BlobField().toStdString(), "foto");
    EXPECT_LT(blob.Base64Bytes().size(), 300); // stored compressed
    EXPECT_EQ(Compressao::expandeZlib(blob.Base64Bytes()).value_or("falhou"), QByteArray(300, 'a'));

    blob.SetBlobField({QStringLiteral("foto"), true, QByteArray("cru")}, false);
    EXPECT_EQ(blob.Base64Bytes(), QByteArray("cru"));

    try {
        blob.SetBlobField({QStringLiteral("descricao"), false, {}}, false);
        FAIL() << "no error";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.mensagem().toStdString(), "Column [descricao] must have blob value");
    }
}

TEST(EntidadeBlob, ArquivoComESemCompressao) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QByteArray png = comeco("\x89PNG\r\n\x1A\n", 2000);
    const QString original = pasta.filePath(QStringLiteral("a.png"));
    TBlob escrito;
    escrito.SetBytes(png);
    escrito.SaveToFile(original);

    // LoadFromFile with true stores the file compressed, so the bytes differ from the file.
    // ToPicture with true expands them first and recognises a PNG, while ToPicture without
    // expansion fails on them. A missing file throws.
    TBlob lido;
    lido.LoadFromFile(original, false);
    EXPECT_EQ(lido.Base64Bytes(), png);
    lido.LoadFromFile(original, true);
    EXPECT_NE(lido.Base64Bytes(), png);
    Imagem imagem;
    lido.ToPicture(imagem, true);
    EXPECT_EQ(imagem.tipo, TipoImagem::Png);
    EXPECT_EQ(imagem.bytes, png);
    EXPECT_THROW(lido.ToPicture(imagem, false), Erro); // compressed bytes are no picture
    EXPECT_THROW(lido.LoadFromFile(pasta.filePath(QStringLiteral("falta")), false), Erro);
}

// Each case pairs leading bytes with the expected type. The BM header padded only to 43 bytes is
// one short of the 44 needed, so it is refused just like unknown headers.
TEST(EntidadeBlob, TipoDaImagemPelosPrimeirosBytes) {
    const struct {
        QByteArray bytes;
        TipoImagem tipo; // Vazia: "Invalid image"
    } casos[] = {
        {comeco("BM"), TipoImagem::Bitmap},
        {comeco("\xFF\xD8\xFF\xE0"), TipoImagem::Jpeg},
        {comeco("\x89PNG\r\n\x1A\n"), TipoImagem::Png},
        {comeco("GIF89a"), TipoImagem::Gif},
        {comeco(QByteArray("II*\x00", 4)), TipoImagem::Tiff},
        {comeco(QByteArray("MM\x00*", 4)), TipoImagem::Tiff},
        {comeco("\xD7\xCD\xC6\x9A"), TipoImagem::Metafile},
        {comeco(QByteArray("\x01\x00\x09\x00", 4)), TipoImagem::Metafile},
        {emf(), TipoImagem::EnhancedMetafile},
        {comeco(QByteArray("\x00\x00\x01\x00", 4)), TipoImagem::Icone},
        {comeco("BM", 43), TipoImagem::Vazia},
        {comeco("%PDF-1.4"), TipoImagem::Vazia},
        {comeco(QByteArray("\x01\x00\x00\x00", 4)), TipoImagem::Vazia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes.left(8).toHex().toStdString());
        TBlob blob;
        blob.SetBytes(c.bytes);
        Imagem imagem;
        if (c.tipo == TipoImagem::Vazia) {
            try {
                blob.ToPicture(imagem, false);
                ADD_FAILURE() << "no error";
            } catch (const Erro& erro) {
                EXPECT_EQ(erro.mensagem().toStdString(), "Invalid image");
            }
            continue;
        }
        blob.ToPicture(imagem, false);
        EXPECT_EQ(imagem.tipo, c.tipo);
    }

    // An empty blob with expansion resets a filled picture to Vazia with no bytes instead of
    // throwing.
    Imagem imagem{TipoImagem::Png, "x"};
    TBlob().ToPicture(imagem, true);
    EXPECT_EQ(imagem.tipo, TipoImagem::Vazia);
    EXPECT_TRUE(imagem.bytes.isEmpty());
}

TEST(EntidadeBlob, Compressao) {
    // Zero bytes inside the data and an empty input both survive a round trip. A gzip stream cut
    // by one byte, one followed by an extra byte, a gzip stream given to the zlib reader, and
    // plain text all give no value.
    const QByteArray dados = QByteArray("abc\0def", 7).repeated(5000);
    EXPECT_EQ(Compressao::expandeZlib(Compressao::comprimeZlib(dados)).value_or("falhou"), dados);
    EXPECT_EQ(Compressao::expandeGzip(Compressao::comprimeGzip(dados)).value_or("falhou"), dados);
    EXPECT_EQ(Compressao::expandeGzip(Compressao::comprimeGzip({})).value_or("falhou"),
              QByteArray());
    const QByteArray gzip = Compressao::comprimeGzip(dados);
    EXPECT_FALSE(Compressao::expandeGzip(gzip.left(gzip.size() - 1)).has_value()); // cut short
    EXPECT_FALSE(Compressao::expandeGzip(gzip + "x").has_value());                 // trailing bytes
    EXPECT_FALSE(Compressao::expandeZlib(gzip).has_value());                       // other wrapper
    EXPECT_FALSE(Compressao::expandeZlib("texto comum").has_value());
}

} // namespace
} // namespace qv
