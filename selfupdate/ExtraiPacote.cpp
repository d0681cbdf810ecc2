#include "selfupdate/ExtraiPacote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <zip.h>

#include <memory>
#include <optional>
#include <vector>

namespace qv {

namespace {

constexpr zip_uint32_t kTipoArquivo = 0170000;     // file type bits of a Unix mode
constexpr zip_uint32_t kTipoLink = 0120000;
constexpr zip_uint32_t kAtributoReparse = 0x400;   // a Windows link or junction
constexpr zip_uint8_t kSistemaDos = 0;
constexpr zip_uint8_t kSistemaNtfs = 10;

struct FechaArquivo {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FechaEntrada {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Arquivo = std::unique_ptr<zip_t, FechaArquivo>;
using Entrada = std::unique_ptr<zip_file_t, FechaEntrada>;

struct Item {
    zip_uint64_t indice;
    QString caminho;
    bool pasta;
};

bool ehLink(zip_t* zip, zip_uint64_t indice)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, indice, 0, &sistema, &atributos) != 0)
        return true; // unknown: not trusted
    if (sistema == ZIP_OPSYS_UNIX)
        return ((atributos >> 16) & kTipoArquivo) == kTipoLink;
    if (sistema == kSistemaDos || sistema == kSistemaNtfs)
        return (atributos & kAtributoReparse) != 0;
    return false;
}

// Every entry checked before anything is written.
std::optional<std::vector<Item>> listaEntradas(zip_t* zip)
{
    const zip_int64_t total = zip_get_num_entries(zip, 0);
    if (total < 0)
        return std::nullopt;
    std::vector<Item> itens;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(total); ++i) {
        const char* nome = zip_get_name(zip, i, ZIP_FL_ENC_GUESS);
        if (!nome)
            return std::nullopt;
        const QString texto = QString::fromUtf8(nome);
        const QString caminho = caminhoDaEntrada(texto);
        if (caminho.isEmpty() || ehLink(zip, i))
            return std::nullopt;
        const bool pasta = texto.endsWith(u'/') || texto.endsWith(u'\\');
        itens.push_back({i, caminho, pasta});
    }
    return itens;
}

bool extrai(zip_t* zip, const Item& item, const QDir& destino)
{
    const QString caminho = destino.filePath(item.caminho);
    if (item.pasta)
        return QDir().mkpath(caminho);
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()))
        return false;
    const Entrada entrada(zip_fopen_index(zip, item.indice, 0));
    if (!entrada)
        return false;
    QSaveFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    char bloco[64 * 1024];
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0) // includes a wrong checksum at the end
            return false;
        if (lidos == 0)
            break;
        if (saida.write(bloco, lidos) != lidos)
            return false;
    }
    return saida.commit();
}

} // namespace

QString caminhoDaEntrada(const QString& nome)
{
    QString texto = nome;
    texto.replace(u'\\', u'/');
    if (texto.isEmpty() || texto.startsWith(u'/') || texto.contains(u':'))
        return {};
    QStringList partes;
    for (const QString& parte : texto.split(u'/', Qt::SkipEmptyParts)) {
        if (parte == QLatin1String(".."))
            return {};
        if (parte != QLatin1String("."))
            partes.append(parte);
    }
    return partes.join(u'/');
}

bool ExtraiPacote(const QString& arquivo, const QString& pasta)
{
    {
        int erro = 0;
        const Arquivo zip(
            zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
        if (!zip)
            return false;
        const std::optional<std::vector<Item>> itens = listaEntradas(zip.get());
        if (!itens)
            return false;
        const QDir destino(pasta);
        for (const Item& item : *itens) {
            if (!extrai(zip.get(), item, destino))
                return false;
        }
    } // closed before it is deleted
    QFile::remove(arquivo);
    return true;
}

} // namespace qv
