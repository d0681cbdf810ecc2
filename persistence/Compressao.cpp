/*
 * Compresses and expands whole byte arrays with zlib, streaming the output through a 16384-byte
 * stack buffer. comprime and expande share alimenta, which feeds input in pieces small enough for
 * zlib's uInt counters and resets the output buffer each round. The window bits choose the
 * wrapper. Expansion returns nothing, rather than partial output, when the stream is cut short,
 * corrupt or followed by extra bytes.
 */
#include "persistence/Compressao.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qv::Compressao {

namespace {

// zlib counts in uInt; larger inputs go in pieces.
constexpr qsizetype kPedaco = std::numeric_limits<uInt>::max() / 2;
// Adding 16 to the 15-bit window makes zlib write and expect the gzip header and trailer instead
// of the zlib ones.
constexpr int kJanelaGzip = 15 + 16;
constexpr uInt kBuffer = 16384;

Bytef* bytes(const QByteArray& dados) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
}

// Hands zlib the next piece of input when it has used the last one, and an
// empty output buffer.
void alimenta(z_stream& z, const QByteArray& dados, qsizetype& entregue, char (&buffer)[kBuffer]) {
    // New input is given only once zlib has used up the previous piece; otherwise unread bytes
    // would be skipped. Example: 5,000,000,000 bytes with kPedaco 2147483647 go in three pieces.
    if (z.avail_in == 0 && entregue < dados.size()) {
        const qsizetype n = std::min(kPedaco, dados.size() - entregue);
        z.next_in = bytes(dados) + entregue;
        z.avail_in = static_cast<uInt>(n);
        entregue += n;
    }
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = kBuffer;
}

QByteArray comprime(const QByteArray& dados, int janela) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, janela, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    QByteArray saida;
    char buffer[kBuffer];
    qsizetype entregue = 0;
    int r = Z_OK;
    do {
        alimenta(z, dados, entregue, buffer);
        // Z_FINISH is requested only after the last piece has been handed over. deflate keeps
        // returning Z_OK while output remains, so the loop runs until Z_STREAM_END; empty input
        // finishes on the first call.
        r = deflate(&z, entregue == dados.size() ? Z_FINISH : Z_NO_FLUSH);
        saida.append(buffer, static_cast<qsizetype>(kBuffer - z.avail_out));
    } while (r != Z_STREAM_END && r != Z_STREAM_ERROR);
    deflateEnd(&z);
    return saida;
}

std::optional<QByteArray> expande(const QByteArray& dados, int janela) {
    z_stream z{};
    if (inflateInit2(&z, janela) != Z_OK) throw std::bad_alloc();
    QByteArray saida;
    char buffer[kBuffer];
    qsizetype entregue = 0;
    int r = Z_OK;
    for (;;) {
        alimenta(z, dados, entregue, buffer);
        r = inflate(&z, Z_NO_FLUSH);
        saida.append(buffer, static_cast<qsizetype>(kBuffer - z.avail_out));
        // Z_BUF_ERROR only means no progress was possible this round and is not fatal; any other
        // error ends the loop, and the result is then empty.
        if (r == Z_STREAM_END || (r != Z_OK && r != Z_BUF_ERROR)) break;
        // No progress possible: the input ended before the stream did.
        if (r == Z_BUF_ERROR && z.avail_in == 0 && entregue == dados.size()) break;
    }
    // Bytes left after the stream's end leave avail_in or undelivered input nonzero, so a stream
    // with trailing data also counts as not whole.
    const bool inteiro = r == Z_STREAM_END && z.avail_in == 0 && entregue == dados.size();
    inflateEnd(&z);
    if (!inteiro) return std::nullopt;
    return saida;
}

} // namespace

QByteArray comprimeZlib(const QByteArray& dados) {
    return comprime(dados, MAX_WBITS);
}
QByteArray comprimeGzip(const QByteArray& dados) {
    return comprime(dados, kJanelaGzip);
}
std::optional<QByteArray> expandeZlib(const QByteArray& dados) {
    return expande(dados, MAX_WBITS);
}
std::optional<QByteArray> expandeGzip(const QByteArray& dados) {
    return expande(dados, kJanelaGzip);
}

} // namespace qv::Compressao
