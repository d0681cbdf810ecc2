/*
 * Finds the version resource of a PE file by walking its headers and resource tree through
 * FonteBytes, whose range checks turn any truncated field into nothing. blocoVersaoPe reads the
 * section table into an ImagemPe, which maps relative virtual addresses to file positions. It then
 * descends three directory levels with entrada and subdiretorio, and reads the final data entry.
 */
#include "selfupdate/RecursoVersaoPe.h"

#include "selfupdate/FonteBytes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv {

namespace {

constexpr quint16 kAssinaturaMz = 0x5A4D;     // "MZ"
constexpr quint32 kAssinaturaPe = 0x00004550; // "PE\0\0"
constexpr quint16 kOpcionalPe32 = 0x10B;
constexpr quint16 kOpcionalPe32Mais = 0x20B;
constexpr quint32 kIndiceRecursos = 2; // data directory of the resources
constexpr quint32 kTipoVersao = 16;
constexpr quint32 kIdVersao = 1;
constexpr quint32 kBitAlto = 0x80000000u;
constexpr quint32 kMaximoBloco = 0x10000; // the block's own length field is 16-bit
constexpr quint16 kMaximoSecoes = 96;     // the loader's own limit

struct Secao {
    quint32 enderecoVirtual;
    quint32 tamanhoBruto;
    quint32 posicaoBruta;
};

struct ImagemPe {
    const FonteBytes& fonte;
    std::vector<Secao> secoes;

    // n bytes at a relative virtual address; nothing unless the whole range
    // lies in the data of one section that is present in the file.
    std::optional<QByteArray> le(quint32 rva, quint32 n) const {
        for (const Secao& s : secoes) {
            if (rva < s.enderecoVirtual) continue;
            const quint64 deslocamento = quint64(rva) - s.enderecoVirtual;
            // Only a section's raw data in the file counts. Example: with a section at 0x1000
            // holding 0x200 raw bytes, rva 0x11F0 with n 0x20 fails, because 0x1F0 + 0x20 > 0x200.
            if (deslocamento + n <= s.tamanhoBruto)
                return fonte.le(quint64(s.posicaoBruta) + deslocamento, n);
        }
        return std::nullopt;
    }
};

// The resource directory at raiz + deslocamento: the OffsetToData field of the
// entry whose number is `id`, or, without an id, of the entry numbered
// `preferido` or else the first one.
std::optional<quint32> entrada(const ImagemPe& pe, quint32 raiz, quint32 deslocamento,
                               std::optional<quint32> id, std::optional<quint32> preferido = {}) {
    const quint32 diretorio = raiz + deslocamento;
    // Refuses a wrapped raiz + deslocamento and leaves room to add the 16-byte header without
    // overflow.
    if (diretorio < raiz || diretorio > UINT32_MAX - 16) return std::nullopt;
    const std::optional<QByteArray> cabecalho = pe.le(diretorio, 16);
    if (!cabecalho) return std::nullopt;
    const FonteMemoria c(*cabecalho);
    // The named entries (offset 12) and the numbered ones (offset 14) together give the entry
    // count.
    const quint32 total = quint32(*c.u16(12)) + *c.u16(14);
    const std::optional<QByteArray> entradas = pe.le(diretorio + 16, 8 * total);
    if (!entradas) return std::nullopt;
    const FonteMemoria e(*entradas);
    std::optional<quint32> primeiro;
    for (quint32 i = 0; i < total; ++i) {
        const quint32 nome = *e.u32(8ull * i);
        const quint32 dados = *e.u32(8ull * i + 4);
        // A set high bit in the name field marks a named entry, so only entries with it clear are
        // compared with an id.
        const bool numerado = (nome & kBitAlto) == 0;
        if (id) {
            if (numerado && nome == *id) return dados;
            continue;
        }
        if (preferido && numerado && nome == *preferido) return dados;
        if (!primeiro) primeiro = dados;
    }
    // With no match, a search by id gives nothing, while a search without one gives the first
    // entry, or nothing when the directory is empty.
    return primeiro;
}

std::optional<quint32> subdiretorio(std::optional<quint32> dados) {
    // A high bit in OffsetToData marks a further directory; without it the entry points to data,
    // and the walk cannot descend.
    if (!dados || (*dados & kBitAlto) == 0) return std::nullopt;
    return *dados & ~kBitAlto;
}

} // namespace

std::optional<QByteArray> blocoVersaoPe(const FonteBytes& fonte) {
    if (fonte.u16(0) != kAssinaturaMz) return std::nullopt;
    const std::optional<quint32> posPe = fonte.u32(0x3C);
    if (!posPe || fonte.u32(*posPe) != kAssinaturaPe) return std::nullopt;
    const quint64 coff = quint64(*posPe) + 4;
    const std::optional<quint16> numeroSecoes = fonte.u16(coff + 2);
    const std::optional<quint16> tamanhoOpcional = fonte.u16(coff + 16);
    const quint64 opcional = coff + 20;
    const std::optional<quint16> magico = fonte.u16(opcional);
    if (!numeroSecoes || !tamanhoOpcional || !magico || *numeroSecoes > kMaximoSecoes)
        return std::nullopt;

    quint64 posQuantidade = 0;
    // The data directory count sits at offset 92 of a PE32 optional header and at 108 of a PE32+
    // one; any other magic is refused.
    if (*magico == kOpcionalPe32)
        posQuantidade = 92;
    else if (*magico == kOpcionalPe32Mais)
        posQuantidade = 108;
    else
        return std::nullopt;
    const std::optional<quint32> quantidadeDiretorios = fonte.u32(opcional + posQuantidade);
    // Each data directory is 8 bytes. Example: for PE32 the resource entry is at 92 + 4 + 16 =
    // 112, which needs an optional header of at least 120 bytes.
    const quint64 posDiretorio = posQuantidade + 4 + 8 * kIndiceRecursos;
    if (!quantidadeDiretorios || *quantidadeDiretorios <= kIndiceRecursos ||
        posDiretorio + 8 > *tamanhoOpcional)
        return std::nullopt;
    const std::optional<quint32> raiz = fonte.u32(opcional + posDiretorio);
    if (!raiz || *raiz == 0) return std::nullopt;

    ImagemPe pe{fonte, {}};
    // The section table follows the optional header at its declared size. Each 40-byte header
    // gives the virtual address at 12, the raw size at 16 and the raw position at 20.
    const quint64 tabela = opcional + *tamanhoOpcional;
    for (quint32 i = 0; i < *numeroSecoes; ++i) {
        const std::optional<QByteArray> cabecalho = fonte.le(tabela + 40ull * i, 40);
        if (!cabecalho) return std::nullopt;
        const FonteMemoria c(*cabecalho);
        pe.secoes.push_back({*c.u32(12), *c.u32(16), *c.u32(20)});
    }

    const std::optional<quint32> tipo = subdiretorio(entrada(pe, *raiz, 0, kTipoVersao));
    const std::optional<quint32> nome =
        tipo ? subdiretorio(entrada(pe, *raiz, *tipo, {}, kIdVersao)) : std::nullopt;
    const std::optional<quint32> idioma = nome ? entrada(pe, *raiz, *nome, {}) : std::nullopt;
    if (!idioma || (*idioma & kBitAlto) != 0) return std::nullopt;
    const quint32 posDados = *raiz + *idioma;
    if (posDados < *raiz) return std::nullopt;
    const std::optional<QByteArray> dados = pe.le(posDados, 8);
    if (!dados) return std::nullopt;
    const FonteMemoria d(*dados);
    // The data entry holds the block's RVA and size. The size is capped here, and leBlocoVersao
    // later cuts the block to its own length.
    return pe.le(*d.u32(0), std::min(*d.u32(4), kMaximoBloco));
}

} // namespace qv
