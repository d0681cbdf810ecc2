#include "connections/ArquivoIni.h"

#include <QFile>
#include <QStringDecoder>

namespace qv {

namespace {

QString decodifica(QByteArray conteudo)
{
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (conteudo.startsWith(kBom))
        conteudo.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString texto = utf8.decode(conteudo);
    // Files saved by Windows editors in the ANSI code page are not UTF-8.
    if (utf8.hasError())
        texto = QString::fromLatin1(conteudo);
    return texto;
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ArquivoIni::ArquivoIni(const QString& caminho)
{
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::ReadOnly))
        interpreta(arquivo.readAll());
}

ArquivoIni ArquivoIni::doConteudo(const QByteArray& conteudo)
{
    ArquivoIni ini;
    ini.interpreta(conteudo);
    return ini;
}

void ArquivoIni::interpreta(const QByteArray& conteudo)
{
    const QString texto = decodifica(conteudo);
    Secao* atual = nullptr;
    for (const QStringView bruta : QStringView(texto).split(u'\n')) {
        const QStringView linha = bruta.trimmed(); // also drops the CR of CR LF
        if (linha.isEmpty() || linha.front() == u';' || linha.front() == u'#')
            continue;
        if (linha.front() == u'[') {
            const qsizetype fim = linha.indexOf(u']');
            const QStringView nome = fim < 0 ? linha.mid(1) : linha.mid(1, fim - 1);
            secoes_.push_back(Secao{nome.trimmed().toString(), {}});
            atual = &secoes_.back();
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (atual == nullptr || igual <= 0)
            continue; // outside any section, or no key
        atual->valores.emplace_back(linha.left(igual).trimmed().toString(),
                                    linha.mid(igual + 1).trimmed().toString());
    }
}

QString ArquivoIni::ler(const QString& secao, const QString& chave, const QString& padrao) const
{
    for (const Secao& s : secoes_) {
        if (!mesmoNome(s.nome, secao))
            continue;
        for (const auto& [nome, valor] : s.valores) {
            if (mesmoNome(nome, chave))
                return valor;
        }
        return padrao; // only the first section of that name counts
    }
    return padrao;
}

} // namespace qv
