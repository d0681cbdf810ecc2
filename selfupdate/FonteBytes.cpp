/*
 * Reads bounded ranges from a byte source. le checks each range against tamanho before asking the
 * subclass to copy, and the number readers build on le to decode little-endian values.
 */
#include "selfupdate/FonteBytes.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace qv {

namespace {

template <typename T> std::optional<T> numero(const FonteBytes& fonte, quint64 pos) {
    const std::optional<QByteArray> bytes = fonte.le(pos, sizeof(T));
    if (!bytes) return std::nullopt;
    return qFromLittleEndian<T>(bytes->constData());
}

} // namespace

std::optional<QByteArray> FonteBytes::le(quint64 pos, quint64 n) const {
    const quint64 total = tamanho();
    // Written as n > total - pos so that a huge n cannot wrap. Example: total 10, pos 8, n 3 fails
    // because 3 > 2.
    if (pos > total || n > total - pos ||
        n > static_cast<quint64>(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    // A zero-length read inside the source gives an empty array without calling the subclass.
    if (n > 0 && !copia(pos, bytes.data(), static_cast<qint64>(n))) return std::nullopt;
    return bytes;
}

std::optional<quint16> FonteBytes::u16(quint64 pos) const {
    return numero<quint16>(*this, pos);
}

std::optional<quint32> FonteBytes::u32(quint64 pos) const {
    return numero<quint32>(*this, pos);
}

std::optional<quint64> FonteBytes::u64(quint64 pos) const {
    return numero<quint64>(*this, pos);
}

bool FonteMemoria::copia(quint64 pos, char* destino, qint64 n) const {
    std::memcpy(destino, dados_.data() + pos, static_cast<size_t>(n));
    return true;
}

FonteArquivo::FonteArquivo(const QString& caminho) : arquivo_(caminho) {
    // An empty file, or one that fails to open, reports size 0, so every read with n above 0
    // fails.
    if (arquivo_.open(QIODevice::ReadOnly) && arquivo_.size() > 0)
        tamanho_ = static_cast<quint64>(arquivo_.size());
}

bool FonteArquivo::copia(quint64 pos, char* destino, qint64 n) const {
    // A file that shrank since it was opened gives a short read: nothing.
    return arquivo_.seek(static_cast<qint64>(pos)) && arquivo_.read(destino, n) == n;
}

} // namespace qv
