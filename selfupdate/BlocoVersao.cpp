/*
 * Parses a version-info byte block into a tree of key, value and child nodes, and looks values up
 * by backslash paths. leNo reads one node recursively and reports its length so the parent can
 * step to the next aligned sibling. interpreta parses the root over the whole buffer, and procura
 * walks the tree for valor and texto. Every read stays within the enclosing node's declared end.
 */
#include "selfupdate/BlocoVersao.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace qv {

namespace {

// Real blocks are four levels deep (root, StringFileInfo, table, string).
constexpr int kProfundidadeMaxima = 8;
constexpr qsizetype kCabecalhoNo = 6; // wLength, wValueLength, wType
constexpr quint16 kTipoTexto = 1;

quint16 u16(QByteArrayView bloco, qsizetype pos) {
    return qFromLittleEndian<quint16>(bloco.data() + pos);
}

// Fields are aligned on 32 bits from the start of the block.
qsizetype alinha(qsizetype pos) {
    // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
    return (pos + 3) & ~qsizetype(3);
}

} // namespace

std::optional<BlocoVersao::No> BlocoVersao::leNo(QByteArrayView bloco, qsizetype inicio,
                                                 qsizetype limite, int profundidade,
                                                 qsizetype& comprimento) {
    if (limite - inicio < kCabecalhoNo) return std::nullopt;
    comprimento = u16(bloco, inicio);
    const quint16 comprimentoValor = u16(bloco, inicio + 2);
    const quint16 tipo = u16(bloco, inicio + 4);
    // A wLength below the 6 header bytes, or one reaching past the parent's end, rejects the node.
    if (comprimento < kCabecalhoNo || comprimento > limite - inicio) return std::nullopt;
    const qsizetype fim = inicio + comprimento;

    No no;
    qsizetype pos = inicio + kCabecalhoNo;
    for (;;) {
        if (fim - pos < 2) return std::nullopt; // a key without its terminating zero
        const quint16 c = u16(bloco, pos);
        pos += 2;
        if (c == 0) break;
        no.chave.append(QChar(c));
    }

    // Text lengths count 16-bit characters, binary ones bytes. Some tools
    // count bytes for texts too; the node's end bounds either way.
    pos = std::min(alinha(pos), fim);
    // Example: a text node with wValueLength 5 asks for 10 bytes; if only 6 remain before the
    // node's end, 6 are taken.
    const qsizetype bytesValor = std::min<qsizetype>(
        tipo == kTipoTexto ? 2 * qsizetype(comprimentoValor) : comprimentoValor, fim - pos);
    no.valor = bloco.sliced(pos, bytesValor).toByteArray();
    pos = alinha(pos + bytesValor);

    // Past the depth limit, children are skipped rather than rejected; the node keeps its key and
    // value.
    if (profundidade < kProfundidadeMaxima) {
        while (pos < fim) {
            qsizetype comprimentoFilho = 0;
            std::optional<No> filho = leNo(bloco, pos, fim, profundidade + 1, comprimentoFilho);
            if (!filho) break;
            no.filhos.push_back(std::move(*filho));
            // Each child starts on a 32-bit boundary after the previous child's declared length.
            pos = alinha(pos + comprimentoFilho);
        }
    }
    return no;
}

std::optional<BlocoVersao> BlocoVersao::interpreta(QByteArrayView bloco) {
    qsizetype comprimento = 0;
    std::optional<No> raiz = leNo(bloco, 0, bloco.size(), 0, comprimento);
    if (!raiz) return std::nullopt;
    BlocoVersao resultado;
    resultado.raiz_ = std::move(*raiz);
    return resultado;
}

const BlocoVersao::No* BlocoVersao::procura(const QString& caminho) const {
    const No* no = &raiz_;
    // Empty parts are skipped, so a leading backslash works and an empty path gives the root;
    // among duplicate keys the first child wins.
    for (const QString& parte : caminho.split(u'\\', Qt::SkipEmptyParts)) {
        const auto filho = std::find_if(no->filhos.begin(), no->filhos.end(), [&](const No& f) {
            return f.chave.compare(parte, Qt::CaseInsensitive) == 0;
        });
        if (filho == no->filhos.end()) return nullptr;
        no = &*filho;
    }
    return no;
}

std::optional<QByteArray> BlocoVersao::valor(const QString& caminho) const {
    const No* no = procura(caminho);
    if (!no) return std::nullopt;
    return no->valor;
}

QString BlocoVersao::texto(const QString& caminho) const {
    const No* no = procura(caminho);
    if (!no) return {};
    QString resultado;
    // Reads little-endian 16-bit units; a trailing odd byte is ignored.
    for (qsizetype pos = 0; pos + 2 <= no->valor.size(); pos += 2) {
        const quint16 c = u16(no->valor, pos);
        if (c == 0) break;
        resultado.append(QChar(c));
    }
    return resultado;
}

} // namespace qv
