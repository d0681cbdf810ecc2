/*
 * Writes a VS_VERSIONINFO block at compile time through one routine, escreve, run with two
 * outputs. Contador only counts bytes so that tamanho can give the array size, and Gravador<N>
 * stores them so that monta can return the block. Each node is opened with a zero length and
 * closed by fecha, which patches the real length once the node's children are written. N must be
 * at least tamanho of the same data.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::montagem {

// Builds a version block (the VS_VERSIONINFO layout) at compile time, so that
// the program can carry its own block in a form the version reader finds.

struct ParTexto {
    std::u16string_view chave;
    std::u16string_view valor;
};

struct DadosVersao {
    std::uint16_t versao[4];    // major, minor, release, build
    std::uint16_t idioma;       // e.g. 0x0416, Portuguese (Brazil)
    std::uint16_t paginaCodigo; // e.g. 1200, UTF-16
    const ParTexto* textos;
    std::size_t quantidadeTextos;
};

// Counts the bytes the block needs.
class Contador {
public:
    constexpr void byte(std::uint8_t) { ++posicao_; }
    // Lengths do not change the byte count, so counting skips the patch.
    constexpr void corrige16(std::size_t, std::uint16_t) {}
    constexpr std::size_t posicao() const { return posicao_; }

private:
    std::size_t posicao_ = 0;
};

template <std::size_t N> class Gravador {
public:
    constexpr void byte(std::uint8_t b) { dados[posicao_++] = b; }
    // Patches a 16-bit little-endian value already written, at a position taken from abre.
    constexpr void corrige16(std::size_t pos, std::uint16_t v) {
        dados[pos] = static_cast<std::uint8_t>(v & 0xFF);
        dados[pos + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    constexpr std::size_t posicao() const { return posicao_; }

    std::array<std::uint8_t, N> dados{};

private:
    std::size_t posicao_ = 0;
};

template <class Saida> constexpr void u16(Saida& s, std::uint16_t v) {
    s.byte(static_cast<std::uint8_t>(v & 0xFF));
    s.byte(static_cast<std::uint8_t>(v >> 8));
}

template <class Saida> constexpr void u32(Saida& s, std::uint32_t v) {
    u16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    u16(s, static_cast<std::uint16_t>(v >> 16));
}

// Pads with zeros to the next 4-byte boundary, where every node and value of the layout starts.
template <class Saida> constexpr void alinha(Saida& s) {
    while (s.posicao() % 4 != 0)
        s.byte(0);
}

// Header and key of a node; gives the node's start for fecha().
template <class Saida>
constexpr std::size_t abre(Saida& s, std::u16string_view chave, std::uint16_t comprimentoValor,
                           std::uint16_t tipo) {
    alinha(s);
    const std::size_t inicio = s.posicao();
    // Zero for now; fecha patches in the node's real length.
    u16(s, 0);
    u16(s, comprimentoValor);
    u16(s, tipo);
    for (const char16_t c : chave)
        u16(s, static_cast<std::uint16_t>(c));
    // The key ends with a 16-bit zero, then padding to 4 bytes before the value.
    u16(s, 0);
    alinha(s);
    return inicio;
}

template <class Saida> constexpr void fecha(Saida& s, std::size_t inicio) {
    // The length runs from the header to the current position, children included. Example: a node
    // opened at 40 and closed at 120 gets length 80.
    s.corrige16(inicio, static_cast<std::uint16_t>(s.posicao() - inicio));
}

constexpr char16_t hexa(unsigned v) {
    return static_cast<char16_t>(v < 10 ? u'0' + v : u'a' + (v - 10));
}

template <class Saida> constexpr void escreve(Saida& s, const DadosVersao& d) {
    constexpr std::uint16_t kBinario = 0;
    constexpr std::uint16_t kTexto = 1;
    const std::uint32_t alta = (std::uint32_t(d.versao[0]) << 16) | d.versao[1];
    const std::uint32_t baixa = (std::uint32_t(d.versao[2]) << 16) | d.versao[3];

    const std::size_t raiz = abre(s, u"VS_VERSION_INFO", 52, kBinario);
    const std::uint32_t fixo[13] = {
        0xFEEF04BD,
        0x00010000,
        alta,
        baixa,
        alta,
        baixa,
        0x3F,
        0,
        0x00040004 /* Windows NT */,
        1 /* application */,
        0,
        0,
        0,
    };
    for (const std::uint32_t v : fixo)
        u32(s, v);

    const std::size_t arquivo = abre(s, u"StringFileInfo", 0, kTexto);
    char16_t chaveTabela[8] = {};
    const std::uint32_t traducao = (std::uint32_t(d.idioma) << 16) | d.paginaCodigo;
    // The table key is the language and code page as eight lowercase hex digits. Example: 0x0416
    // with 1200 (0x04B0) gives "041604b0".
    for (int i = 0; i < 8; ++i)
        chaveTabela[i] = hexa((traducao >> (28 - 4 * i)) & 0xF);
    const std::size_t tabela = abre(s, std::u16string_view(chaveTabela, 8), 0, kTexto);
    for (std::size_t i = 0; i < d.quantidadeTextos; ++i) {
        const ParTexto& t = d.textos[i];
        const std::size_t texto =
            abre(s, t.chave, static_cast<std::uint16_t>(t.valor.size() + 1), kTexto);
        for (const char16_t c : t.valor)
            u16(s, static_cast<std::uint16_t>(c));
        u16(s, 0);
        fecha(s, texto);
    }
    fecha(s, tabela);
    fecha(s, arquivo);

    const std::size_t variaveis = abre(s, u"VarFileInfo", 0, kTexto);
    // The value length is 4 bytes: the language and the code page as two 16-bit words.
    const std::size_t var = abre(s, u"Translation", 4, kBinario);
    u16(s, d.idioma);
    u16(s, d.paginaCodigo);
    fecha(s, var);
    fecha(s, variaveis);
    fecha(s, raiz);
}

constexpr std::size_t tamanho(const DadosVersao& d) {
    Contador c;
    escreve(c, d);
    return c.posicao();
}

template <std::size_t N> constexpr std::array<std::uint8_t, N> monta(const DadosVersao& d) {
    Gravador<N> g;
    escreve(g, d);
    return g.dados;
}

} // namespace qv::montagem
