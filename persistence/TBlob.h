#pragma once

#include "persistence/CampoConsulta.h"
#include "persistence/Imagem.h"

#include <QByteArray>
#include <QString>

namespace qv {

// Bytes held by an entity, with their standard Base64 text always beside
// them.
class TBlob {
public:
    const QString& Base64String() const { return FBase64String; }
    const QByteArray& Base64Bytes() const { return FBase64Bytes; }
    // The column the bytes were loaded from.
    const QString& BlobField() const { return FBlobField; }

    // Raises qv::Erro "Column [<name>] must have blob value" for a column
    // that holds no raw bytes. ACompression stores them zlib-compressed.
    void SetBlobField(const CampoConsulta& Value, bool ACompression);
    void SetBytes(const QByteArray& bytes);
    // Raises qv::Erro when the text is not Base64.
    void SetBase64(const QString& texto);
    void LoadFromFile(const QString& AFileName, bool ACompression);
    void SaveToFile(const QString& FileName) const;
    // The bytes (expanded first with ACompression) as a picture of the kind
    // their leading bytes tell; empty bytes give an empty picture. Raises
    // qv::Erro "Invalid image" otherwise.
    void ToPicture(Imagem& APicture, bool ACompression) const;

    friend bool operator==(const TBlob& a, const TBlob& b) {
        return a.FBase64Bytes == b.FBase64Bytes;
    }

private:
    QString FBase64String;
    QByteArray FBase64Bytes;
    QString FBlobField;
};

} // namespace qv
