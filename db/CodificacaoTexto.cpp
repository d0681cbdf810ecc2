/*
 * Converts between QString and bytes in UTF-8 or Windows-1252. The legacy direction maps one
 * character per byte: bytes 0x80..0x9F go through kFaixa80, and every other byte becomes the
 * character of the same number. byteWindows1252 reverses that with a range check or a search of
 * the table.
 */
#include "db/CodificacaoTexto.h"

namespace qv::db {

namespace {
// Characters of the bytes 0x80..0x9F; the holes stay C1 controls.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteWindows1252(char16_t c) {
    // Characters below 0x80 and from 0xA0 to 0xFF map to themselves. The rest must be found in
    // kFaixa80; otherwise -1 marks that the codec has no byte for them.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kFaixa80[i] == c) return 0x80 + i;
    return -1;
}
} // namespace

CodificacaoTexto codificacaoDoServidor(const QByteArray& serverEncoding, CodificacaoTexto legada) {
    // Every encoding other than SQL_ASCII is read as UTF-8.
    return serverEncoding == "SQL_ASCII" ? legada : CodificacaoTexto::Utf8;
}

QByteArray nomePostgres(CodificacaoTexto codificacao) {
    return codificacao == CodificacaoTexto::Windows1252 ? QByteArrayLiteral("WIN1252")
                                                        : QByteArrayLiteral("UTF8");
}

QString decodificaTexto(CodificacaoTexto codificacao, const char* dados, qsizetype tamanho) {
    if (codificacao == CodificacaoTexto::Utf8) return QString::fromUtf8(dados, tamanho);
    QString texto(tamanho, Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const auto b = static_cast<unsigned char>(dados[i]);
        // One character per byte, so the string's length equals tamanho.
        destino[i] = QChar(b >= 0x80 && b < 0xA0 ? kFaixa80[b - 0x80] : char16_t(b));
    }
    return texto;
}

bool codificaTexto(CodificacaoTexto codificacao, const QString& texto, QByteArray* saida) {
    if (codificacao == CodificacaoTexto::Utf8) {
        *saida = texto.toUtf8();
        // A null result is replaced by a non-null empty array, since callers such as
        // textoDoParametro read a null array as SQL NULL.
        if (saida->isNull()) *saida = QByteArray("");
        return true;
    }
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int b = byteWindows1252(texto.at(i).unicode());
        // Stops at the first character with no byte; *saida is written only after the whole text
        // has converted.
        if (b < 0) return false;
        bytes[i] = char(b);
    }
    if (bytes.isNull()) bytes = QByteArray("");
    *saida = bytes;
    return true;
}

} // namespace qv::db
