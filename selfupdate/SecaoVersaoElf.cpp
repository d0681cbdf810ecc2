/*
 * Finds a named section in a little-endian ELF file read through a FonteBytes. The identification
 * bytes choose the 32- or 64-bit field layout, and the section header table gives the section that
 * holds the names. Each section header is then compared by name in turn, and the contents of the
 * first match, at most 64 KiB, are returned.
 */
#include "selfupdate/SecaoVersaoElf.h"

#include "selfupdate/FonteBytes.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

constexpr char kMagicoElf[] = "\x7F"
                              "ELF";
constexpr quint8 kClasse32 = 1;
constexpr quint8 kClasse64 = 2;
constexpr quint8 kPoucoSignificativoPrimeiro = 1;
constexpr quint32 kSemBits = 8; // SHT_NOBITS: no bytes in the file
constexpr quint16 kIndiceEstendido = 0xFFFF;
constexpr quint64 kMaximoBloco = 0x10000;
constexpr quint64 kMaximoNomes = 0x100000; // section names beyond the first MiB are not looked at

// Where the fields of the file header and of one section header lie.
struct Disposicao {
    // Offsets in the file header of the table's position, entry size, entry count and name-section
    // index, then the smallest entry size accepted and, inside one entry, the offsets of the
    // section's position and size (8 bytes wide when largo is set, else 4).
    quint64 posTabela, posTamanhoEntrada, posQuantidade, posIndiceNomes;
    quint64 tamanhoEntrada, posDeslocamento, posTamanho;
    bool largo;
};

constexpr Disposicao kElf32{0x20, 0x2E, 0x30, 0x32, 40, 16, 20, false};
constexpr Disposicao kElf64{0x28, 0x3A, 0x3C, 0x3E, 64, 24, 32, true};

struct Secao {
    quint32 nome;
    quint32 tipo;
    quint64 deslocamento;
    quint64 tamanho;
};

std::optional<quint64> endereco(const FonteBytes& fonte, quint64 pos, bool largo) {
    if (largo) return fonte.u64(pos);
    const std::optional<quint32> valor = fonte.u32(pos);
    return valor ? std::optional<quint64>(*valor) : std::nullopt;
}

} // namespace

std::optional<QByteArray> blocoVersaoElf(const FonteBytes& fonte) {
    const std::optional<QByteArray> identificacao = fonte.le(0, 16);
    if (!identificacao || std::memcmp(identificacao->constData(), kMagicoElf, 4) != 0 ||
        identificacao->at(5) != kPoucoSignificativoPrimeiro)
        return std::nullopt;
    const quint8 classe = static_cast<quint8>(identificacao->at(4));
    if (classe != kClasse32 && classe != kClasse64) return std::nullopt;
    const Disposicao& d = classe == kClasse64 ? kElf64 : kElf32;

    const std::optional<quint64> tabela = endereco(fonte, d.posTabela, d.largo);
    const std::optional<quint16> tamanhoEntrada = fonte.u16(d.posTamanhoEntrada);
    const std::optional<quint16> quantidade = fonte.u16(d.posQuantidade);
    const std::optional<quint16> indiceNomes = fonte.u16(d.posIndiceNomes);
    // A table that starts inside the file keeps every entry's position far
    // from overflow; le() checks the rest.
    if (!tabela || !tamanhoEntrada || !quantidade || !indiceNomes || *tabela > fonte.tamanho() ||
        *tamanhoEntrada < d.tamanhoEntrada || *indiceNomes >= *quantidade ||
        *indiceNomes == kIndiceEstendido)
        return std::nullopt;

    const auto secao = [&](quint16 indice) -> std::optional<Secao> {
        const std::optional<QByteArray> bytes =
            fonte.le(*tabela + quint64(indice) * *tamanhoEntrada, d.tamanhoEntrada);
        if (!bytes) return std::nullopt;
        const FonteMemoria s(*bytes);
        // All four fields lie within the bytes asked for: the size field ends at byte 40 of 64 for
        // 64 bits and at byte 24 of 40 for 32 bits.
        return Secao{*s.u32(0), *s.u32(4), *endereco(s, d.posDeslocamento, d.largo),
                     *endereco(s, d.posTamanho, d.largo)};
    };

    const std::optional<Secao> nomes = secao(*indiceNomes);
    if (!nomes || nomes->tipo == kSemBits) return std::nullopt;
    const std::optional<QByteArray> tabelaNomes =
        fonte.le(nomes->deslocamento, std::min(nomes->tamanho, kMaximoNomes));
    if (!tabelaNomes) return std::nullopt;
    const quint64 tamanhoNomes = static_cast<quint64>(tabelaNomes->size());

    const QByteArray procurado = QByteArray(kSecaoVersaoElf) + '\0';
    for (quint16 i = 0; i < *quantidade; ++i) {
        const std::optional<Secao> s = secao(i);
        // A section header that cannot be read ends the whole search with nothing, rather than
        // moving on to the next one.
        if (!s) return std::nullopt;
        // The name must be the whole sought name with its terminating zero, all inside the name
        // bytes read: with 100 name bytes and a name at offset 95, only 5 bytes remain for the 10
        // of ".qvversao" and its zero, so that section is skipped.
        if (s->tipo == kSemBits || s->nome >= tamanhoNomes ||
            tamanhoNomes - s->nome < static_cast<quint64>(procurado.size()) ||
            QByteArrayView(*tabelaNomes).sliced(s->nome, procurado.size()) != procurado)
            continue;
        return fonte.le(s->deslocamento, std::min(s->tamanho, kMaximoBloco));
    }
    return std::nullopt;
}

} // namespace qv
