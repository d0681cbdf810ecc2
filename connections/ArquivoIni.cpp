#include "connections/ArquivoIni.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace qv {

namespace {

// Windows-1252 from 0x80 to 0x9F, where it departs from Latin-1. The five
// bytes the code page leaves undefined keep their own value, as Windows'
// own conversion does.
constexpr std::array<char16_t, 32> kCp1252{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

QString deCp1252(QByteArrayView bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        texto[i] = b >= 0x80 && b <= 0x9F ? QChar(kCp1252[b - 0x80]) : QChar(b);
    }
    return texto;
}

QString decodifica(QByteArrayView conteudo, QStringConverter::Encoding codificacao) {
    QStringDecoder decodificador(codificacao);
    return decodificador.decode(conteudo);
}

// What Notepad saves: UTF-16 ("Unicode") or UTF-8 with a byte-order mark,
// UTF-8 without one, or the ANSI code page. Bytes that are not valid UTF-8
// can only be the ANSI code page: Windows-1252 on the stores' machines.
QString decodifica(const QByteArray& conteudo) {
    if (conteudo.startsWith("\xEF\xBB\xBF"))
        return decodifica(QByteArrayView(conteudo).sliced(3), QStringConverter::Utf8);
    if (conteudo.startsWith("\xFF\xFE"))
        return decodifica(QByteArrayView(conteudo).sliced(2), QStringConverter::Utf16LE);
    if (conteudo.startsWith("\xFE\xFF"))
        return decodifica(QByteArrayView(conteudo).sliced(2), QStringConverter::Utf16BE);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString texto = utf8.decode(conteudo);
    return utf8.hasError() ? deCp1252(conteudo) : texto;
}

// The blanks Windows' profile functions strip around names and values:
// space, tab and vertical tab (not a no-break space, which a password may hold).
bool ehBranco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v';
}

QStringView semBrancos(QStringView texto) {
    while (!texto.isEmpty() && ehBranco(texto.front()))
        texto = texto.sliced(1);
    while (!texto.isEmpty() && ehBranco(texto.back()))
        texto.chop(1);
    return texto;
}

// A value between one pair of matching quotes loses them and keeps what is
// inside, blanks included; mismatched or lone quotes stay.
QStringView semAspas(QStringView valor) {
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') &&
        valor.back() == valor.front())
        return valor.sliced(1, valor.size() - 2);
    return valor;
}

bool mesmoNome(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ArquivoIni::ArquivoIni(const QString& caminho) {
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::ReadOnly)) interpreta(arquivo.readAll());
}

ArquivoIni ArquivoIni::doConteudo(const QByteArray& conteudo) {
    ArquivoIni ini;
    ini.interpreta(conteudo);
    return ini;
}

void ArquivoIni::interpreta(const QByteArray& conteudo) {
    const QString texto = decodifica(conteudo);
    Secao* atual = nullptr;
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r')) linha.chop(1);
        linha = semBrancos(linha);
        if (linha.isEmpty() || linha.front() == u';' || linha.front() == u'#') continue;
        if (linha.front() == u'[') {
            const qsizetype fim = linha.indexOf(u']');
            const QStringView nome = fim < 0 ? linha.sliced(1) : linha.sliced(1, fim - 1);
            secoes_.push_back(Secao{semBrancos(nome).toString(), {}});
            atual = &secoes_.back();
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (atual == nullptr || igual <= 0) continue; // outside any section, or no key
        atual->valores.emplace_back(semBrancos(linha.first(igual)).toString(),
                                    semAspas(semBrancos(linha.sliced(igual + 1))).toString());
    }
}

QString ArquivoIni::ler(const QString& secao, const QString& chave, const QString& padrao) const {
    for (const Secao& s : secoes_) {
        if (!mesmoNome(s.nome, secao)) continue;
        for (const auto& [nome, valor] : s.valores) {
            if (mesmoNome(nome, chave)) return valor;
        }
        return padrao; // only the first section of that name counts
    }
    return padrao;
}

} // namespace qv
