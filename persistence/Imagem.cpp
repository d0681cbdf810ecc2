/*
 * Tells a picture's kind by comparing fixed byte signatures at known offsets; the first test that
 * matches decides.
 */
#include "persistence/Imagem.h"

namespace qv {

namespace {

bool comeca(const QByteArray& bytes, qsizetype em, QByteArrayView assinatura) {
    // False when the bytes end before the signature would, so the slice never runs past the end.
    return bytes.size() >= em + assinatura.size() &&
           QByteArrayView(bytes).sliced(em, assinatura.size()) == assinatura;
}

} // namespace

TipoImagem Imagem::detecta(const QByteArray& bytes) {
    // The enhanced metafile's signature sits at offset 40, hence the minimum.
    if (bytes.size() < 44) return TipoImagem::Vazia;
    // The explicit length keeps the zero bytes inside the signature, where a length taken from the
    // literal would stop.
    if (comeca(bytes, 0, QByteArrayView("\x01\x00\x00\x00", 4)) && comeca(bytes, 40, " EMF"))
        return TipoImagem::EnhancedMetafile;
    if (comeca(bytes, 0, "BM")) return TipoImagem::Bitmap;
    if (comeca(bytes, 0, "\xFF\xD8")) return TipoImagem::Jpeg;
    if (comeca(bytes, 0, "\x89PNG\r\n\x1A\n")) return TipoImagem::Png;
    if (comeca(bytes, 0, "GIF")) return TipoImagem::Gif;
    if (comeca(bytes, 0, QByteArrayView("II*\x00", 4)) ||
        comeca(bytes, 0, QByteArrayView("MM\x00*", 4)))
        return TipoImagem::Tiff;
    // Placeable metafile, or a plain one kept in memory or on disk.
    if (comeca(bytes, 0, "\xD7\xCD\xC6\x9A") ||
        comeca(bytes, 0, QByteArrayView("\x01\x00\x09\x00", 4)) ||
        comeca(bytes, 0, QByteArrayView("\x02\x00\x09\x00", 4)))
        return TipoImagem::Metafile;
    if (comeca(bytes, 0, QByteArrayView("\x00\x00\x01\x00", 4))) return TipoImagem::Icone;
    // Anything unmatched counts as no picture, the same as too few bytes.
    return TipoImagem::Vazia;
}

} // namespace qv
