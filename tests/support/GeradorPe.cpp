/*
 * Builds version-information blocks and minimal Windows PE files byte by byte for tests.
 * Little-endian helpers append or patch 16- and 32-bit fields. no builds one tree node and patches
 * its length last, and tabela and geraBlocoVersao nest these nodes into a version tree. geraPe
 * places a block behind a three-level resource directory and hand-built headers, and gravaArquivo
 * writes any result to disk.
 */
#include "support/GeradorPe.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace qv::test {

namespace {

void poe16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void poe32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Overwrites bytes already present, so pos plus the field width must lie inside b.
void troca16(QByteArray& b, qsizetype pos, quint16 v) {
    qToLittleEndian(v, b.data() + pos);
}
void troca32(QByteArray& b, qsizetype pos, quint32 v) {
    qToLittleEndian(v, b.data() + pos);
}

void completa4(QByteArray& b) {
    while (b.size() % 4 != 0)
        b.append('\0');
}

// Each QChar becomes one UTF-16 unit, followed by a zero unit, so "ab" becomes 6 bytes.
QByteArray utf16ComZero(const QString& texto) {
    QByteArray b;
    for (const QChar c : texto)
        poe16(b, c.unicode());
    poe16(b, 0);
    return b;
}

// One node: header, key, value, children, each child starting on 32 bits.
QByteArray no(const QString& chave, quint16 tipo, const QByteArray& valor, quint16 comprimentoValor,
              const std::vector<QByteArray>& filhos = {}) {
    // The length starts at 0 and is patched with the final size once key, value and children are
    // in. Padding after the last child is not counted.
    QByteArray b;
    poe16(b, 0);
    poe16(b, comprimentoValor);
    poe16(b, tipo);
    b += utf16ComZero(chave);
    completa4(b);
    b += valor;
    for (const QByteArray& filho : filhos) {
        completa4(b);
        b += filho;
    }
    troca16(b, 0, static_cast<quint16>(b.size()));
    return b;
}

QByteArray tabela(const QString& chave, const std::vector<TextoVersao>& textos, bool emBytes) {
    std::vector<QByteArray> filhos;
    for (const TextoVersao& t : textos) {
        const QByteArray valor = utf16ComZero(t.valor);
        // With emBytes the length counts bytes including the terminator; otherwise it counts
        // characters plus one. For "1.0" that gives 8 or 4.
        const auto comprimento = static_cast<quint16>(emBytes ? valor.size() : t.valor.size() + 1);
        filhos.push_back(no(t.chave, 1, valor, comprimento));
    }
    return no(chave, 1, {}, 0, filhos);
}

constexpr quint32 kRvaRecursos = 0x1000;
constexpr quint32 kPosRecursos = 0x200;

// Writes a 16-byte directory header, then 8 bytes per entry. Only id entries are written, never
// named ones.
void diretorio(QByteArray& b, const std::vector<std::pair<quint32, quint32>>& entradas) {
    for (int i = 0; i < 3; ++i)
        poe32(b, 0); // characteristics, time stamp, version
    poe16(b, 0);     // named entries
    poe16(b, static_cast<quint16>(entradas.size()));
    for (const auto& [id, dados] : entradas) {
        poe32(b, id);
        poe32(b, dados);
    }
}

} // namespace

QByteArray geraBlocoVersao(const OpcoesBlocoVersao& opcoes) {
    QByteArray fixo;
    const quint32 valoresFixos[13] = {0xFEEF04BD, 0x00010000, 0, 0, 0, 0, 0x3F,
                                      0,          0x40004,    1, 0, 0, 0};
    for (const quint32 v : valoresFixos)
        poe32(fixo, v);

    QString chave = opcoes.chaveTabela;
    // With the default translation {0x0416, 1200}, the key becomes 041604b0.
    if (chave.isEmpty() && !opcoes.traducoes.empty())
        chave = QString::asprintf("%04x%04x", opcoes.traducoes.front().first,
                                  opcoes.traducoes.front().second);
    std::vector<QByteArray> tabelas;
    if (opcoes.tabelaExtraAntes)
        tabelas.push_back(tabela(QStringLiteral("040904b0"),
                                 {{QStringLiteral("ProductName"), QStringLiteral("Errado")},
                                  {QStringLiteral("FileVersion"), QStringLiteral("1.0.0.0")}},
                                 false));
    tabelas.push_back(tabela(chave, opcoes.textos, opcoes.comprimentoEmBytes));

    std::vector<QByteArray> filhos{no(QStringLiteral("StringFileInfo"), 1, {}, 0, tabelas)};
    if (!opcoes.traducoes.empty()) {
        QByteArray pares;
        for (const auto& [idioma, pagina] : opcoes.traducoes) {
            poe16(pares, idioma);
            poe16(pares, pagina);
        }
        filhos.push_back(
            no(QStringLiteral("VarFileInfo"), 1, {}, 0,
               {no(QStringLiteral("Translation"), 0, pares, static_cast<quint16>(pares.size()))}));
    }
    return no(QStringLiteral("VS_VERSION_INFO"), 0, fixo, static_cast<quint16>(fixo.size()),
              filhos);
}

QByteArray blocoVersao(const QString& produto, const QString& versaoArquivo,
                       const QString& empresa) {
    OpcoesBlocoVersao opcoes;
    opcoes.textos = {{QStringLiteral("CompanyName"), empresa},
                     {QStringLiteral("FileVersion"), versaoArquivo},
                     {QStringLiteral("ProductName"), produto}};
    return geraBlocoVersao(opcoes);
}

QByteArray geraPe(const QByteArray& bloco, const OpcoesPe& opcoes) {
    // The resource section: three directory levels, one data entry, the block.
    QByteArray recursos;
    if (!bloco.isEmpty()) {
        // The offsets follow from diretorio's sizes of 16 bytes plus 8 per entry. Without the
        // icon, the directories sit at 0, 0x18 and 0x30, the data entry at 0x48 and the block at
        // 0x58. The icon's extra entry shifts each of these after the first by 8.
        const quint32 nivel2 = opcoes.outroTipoAntes ? 0x20 : 0x18;
        const quint32 nivel3 = nivel2 + 0x18;
        const quint32 entradaDados = nivel3 + 0x18;
        const quint32 posBloco = entradaDados + 0x10;
        std::vector<std::pair<quint32, quint32>> tipos;
        if (opcoes.outroTipoAntes)
            tipos.push_back({3, 0x80000000u | nivel2}); // an icon; its tree is the version's
        tipos.push_back({16, 0x80000000u | nivel2});
        diretorio(recursos, tipos);
        diretorio(recursos, {{1, 0x80000000u | nivel3}});
        diretorio(recursos, {{0x0416, entradaDados}});
        // The data entry gives the block's loaded address (section RVA plus offset), then its size
        // and two zero fields.
        poe32(recursos, kRvaRecursos + posBloco);
        poe32(recursos, static_cast<quint32>(bloco.size()));
        poe32(recursos, 0);
        poe32(recursos, 0);
        // Checks the precomputed offsets against the bytes actually written.
        if (recursos.size() != posBloco) throw std::logic_error("resource layout");
        recursos += bloco;
    }
    // Rounds the raw size up to 0x200, so 700 bytes of resources take 1024.
    const auto tamanhoBruto = static_cast<quint32>((recursos.size() + 0x1FF) & ~0x1FF);

    QByteArray pe(0x40, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    // The field at 0x3C points at the PE signature, placed right after the 0x40-byte stub.
    troca32(pe, 0x3C, 0x40);
    pe += QByteArray("PE\0\0", 4);
    const quint16 tamanhoOpcional = opcoes.pe32Mais ? 240 : 224;
    poe16(pe, opcoes.pe32Mais ? 0x8664 : 0x14C);
    poe16(pe, recursos.isEmpty() ? 0 : 1);
    poe32(pe, 0);
    poe32(pe, 0);
    poe32(pe, 0);
    poe16(pe, tamanhoOpcional);
    poe16(pe, 0x0102);

    const qsizetype opcional = pe.size();
    pe += QByteArray(tamanhoOpcional, '\0');
    troca16(pe, opcional, opcoes.pe32Mais ? 0x20B : 0x10B);
    // This is the data directory count. The directories follow it as 8-byte pairs, and the
    // resource entry is the third pair, hence +4+16 and +4+20.
    const qsizetype quantidade = opcional + (opcoes.pe32Mais ? 108 : 92);
    troca32(pe, quantidade, 16);
    if (!recursos.isEmpty()) {
        troca32(pe, quantidade + 4 + 16, kRvaRecursos);
        troca32(pe, quantidade + 4 + 20, static_cast<quint32>(recursos.size()));
        pe += QByteArray(".rsrc\0\0\0", 8);
        poe32(pe, static_cast<quint32>(recursos.size()));
        poe32(pe, kRvaRecursos);
        poe32(pe, tamanhoBruto);
        poe32(pe, kPosRecursos);
        pe += QByteArray(16, '\0'); // relocations, line numbers, characteristics
    }
    // The headers take 0x40, 4, 20, the optional header and 40 bytes of section header, 352 or 368
    // bytes in all, and must end before the section at 0x200.
    if (pe.size() > kPosRecursos) throw std::logic_error("headers too large");
    pe += QByteArray(kPosRecursos - pe.size(), '\0');
    pe += recursos;
    pe += QByteArray(tamanhoBruto - recursos.size(), '\0');
    return pe;
}

void gravaArquivo(const QString& caminho, const QByteArray& conteudo) {
    QFile arquivo(caminho);
    // A short write fails just like an open error.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

} // namespace qv::test
