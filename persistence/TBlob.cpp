/*
 * Fills a TBlob from a query column, Base64 text or a file, and writes it to a file or turns it
 * into an Imagem. Every setter ends in SetBytes, so the Base64 text is always re-encoded from the
 * bytes held. Compression is applied when loading only if asked. ToPicture expands only when its
 * caller passes the flag, because TBlob itself keeps no record of compression.
 */
#include "persistence/TBlob.h"

#include "persistence/Compressao.h"
#include "platform/Erro.h"

#include <QFile>

namespace qv {

namespace {

QByteArray comprimeSe(const QByteArray& bytes, bool comprime) {
    return comprime ? Compressao::comprimeZlib(bytes) : bytes;
}

Erro imagemInvalida() {
    return Erro(QStringLiteral("Invalid image"));
}

} // namespace

void TBlob::SetBlobField(const CampoConsulta& Value, bool ACompression) {
    // The check comes first, so a non-blob column leaves bytes, text and column name unchanged.
    if (!Value.blob) throw Erro(QStringLiteral("Column [%1] must have blob value").arg(Value.nome));
    SetBytes(comprimeSe(Value.bytes, ACompression));
    FBlobField = Value.nome;
}

void TBlob::SetBytes(const QByteArray& bytes) {
    FBase64Bytes = bytes;
    FBase64String = QString::fromLatin1(bytes.toBase64());
}

void TBlob::SetBase64(const QString& texto) {
    // In abort mode, any non-Base64 character gives an empty optional instead of partly decoded
    // bytes.
    auto decodificado =
        QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns what is not Latin-1 into '?', which is no Base64 digit.
    if (!decodificado)
        throw Erro(QStringLiteral("'%1' is not valid Base64 text").arg(texto.left(40)));
    // The stored text is re-encoded from the decoded bytes, not kept as given.
    SetBytes(*decodificado);
}

void TBlob::LoadFromFile(const QString& AFileName, bool ACompression) {
    QFile arquivo(AFileName);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, arquivo.errorString()));
    SetBytes(comprimeSe(arquivo.readAll(), ACompression));
}

void TBlob::SaveToFile(const QString& FileName) const {
    QFile arquivo(FileName);
    // A failed open, a short write or a failed flush all raise, and the file may already be
    // truncated.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(FBase64Bytes) != FBase64Bytes.size() || !arquivo.flush())
        throw Erro(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, arquivo.errorString()));
}

void TBlob::ToPicture(Imagem& APicture, bool ACompression) const {
    QByteArray bytes = FBase64Bytes;
    // Empty bytes skip expansion and lead to an empty picture below.
    if (ACompression && !bytes.isEmpty()) {
        auto expandido = Compressao::expandeZlib(bytes);
        if (!expandido) throw imagemInvalida();
        bytes = std::move(*expandido);
    }
    if (bytes.isEmpty()) {
        APicture = Imagem();
        return;
    }
    const TipoImagem tipo = Imagem::detecta(bytes);
    // Unrecognised leading bytes raise before APicture is touched.
    if (tipo == TipoImagem::Vazia) throw imagemInvalida();
    APicture.tipo = tipo;
    APicture.bytes = std::move(bytes);
}

} // namespace qv
