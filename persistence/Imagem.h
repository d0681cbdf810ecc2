#pragma once

#include <QByteArray>

namespace qv {

enum class TipoImagem { Vazia, Bitmap, Jpeg, Png, Gif, Tiff, Metafile, EnhancedMetafile, Icone };

// The bytes of a picture and its kind, told from the leading bytes; what
// draws it is the window side's business.
struct Imagem {
    TipoImagem tipo = TipoImagem::Vazia;
    QByteArray bytes;

    // The kind of the bytes; Vazia for fewer than 44 bytes or a kind not known.
    static TipoImagem detecta(const QByteArray& bytes);
};

} // namespace qv
