/*
 * Unpacks a ZIP package with libzip in stages. listaEntradas checks every entry's name, link
 * marking and declared size. The summed size is then checked against the limit and the free space,
 * and each entry is written into a temporary folder inside the target. instalaArquivos moves the
 * result in. A return before instalaArquivos leaves the target untouched, and the package file is
 * deleted only after the archive is closed.
 */
#include "selfupdate/ExtraiPacote.h"

#include "selfupdate/InstalaArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <zip.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

namespace {

// Unix keeps its mode in the top 16 bits of the external attributes, so the type bits are compared
// after a shift; a symbolic link has type 0120000.
constexpr zip_uint32_t kTipoArquivo = 0170000; // file type bits of a Unix mode
constexpr zip_uint32_t kTipoLink = 0120000;
constexpr zip_uint32_t kAtributoReparse = 0x400; // a Windows link or junction
constexpr zip_uint8_t kSistemaDos = 0;
constexpr zip_uint8_t kSistemaNtfs = 10;

// The archive is opened read-only and discarded rather than closed, so nothing is ever written
// back to it.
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
    zip_uint64_t tamanho;
};

bool ehLink(zip_t* zip, zip_uint64_t indice) {
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, indice, 0, &sistema, &atributos) != 0)
        return true; // unknown: not trusted
    if (sistema == ZIP_OPSYS_UNIX) return ((atributos >> 16) & kTipoArquivo) == kTipoLink;
    // DOS and NTFS archives keep Windows attributes unshifted in the low bits.
    if (sistema == kSistemaDos || sistema == kSistemaNtfs)
        return (atributos & kAtributoReparse) != 0;
    return false;
}

// Every entry checked before anything is written.
std::optional<std::vector<Item>> listaEntradas(zip_t* zip) {
    const zip_int64_t total = zip_get_num_entries(zip, 0);
    if (total < 0) return std::nullopt;
    std::vector<Item> itens;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(total); ++i) {
        const char* nome = zip_get_name(zip, i, ZIP_FL_ENC_GUESS);
        if (!nome) return std::nullopt;
        const QString texto = QString::fromUtf8(nome);
        const QString caminho = caminhoDaEntrada(texto);
        // One refused entry rejects the whole package, not just that entry.
        if (caminho.isEmpty() || ehLink(zip, i)) return std::nullopt;
        // A trailing slash or backslash marks a folder entry; caminhoDaEntrada has already dropped
        // it from caminho.
        const bool pasta = texto.endsWith(u'/') || texto.endsWith(u'\\');
        zip_stat_t info;
        zip_stat_init(&info);
        // The declared uncompressed size is needed for the limit check and to cap writing, so an
        // entry without one is refused.
        if (zip_stat_index(zip, i, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        itens.push_back({i, caminho, pasta, info.size});
    }
    return itens;
}

bool extrai(zip_t* zip, const Item& item, const QDir& destino) {
    const QString caminho = destino.filePath(item.caminho);
    if (item.pasta) return QDir().mkpath(caminho);
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) return false;
    const Entrada entrada(zip_fopen_index(zip, item.indice, 0));
    if (!entrada) return false;
    // QSaveFile replaces the target only on commit, so a failed entry leaves no partial file.
    QSaveFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly)) return false;
    char bloco[64 * 1024];
    zip_uint64_t escritos = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco, sizeof bloco);
        if (lidos < 0) // includes a wrong checksum at the end
            return false;
        if (lidos == 0) break;
        // Never more than the archive declared, which the limits were checked against.
        escritos += static_cast<zip_uint64_t>(lidos);
        // Example: an entry declaring 1000 bytes whose data yields 1500 fails once the running
        // count passes 1000, before those bytes are written.
        if (escritos > item.tamanho || saida.write(bloco, lidos) != lidos) return false;
    }
    return saida.commit();
}

} // namespace

QString caminhoDaEntrada(const QString& nome) {
    QString texto = nome;
    texto.replace(u'\\', u'/');
    // Backslashes are already slashes here, so a leading slash or backslash, a drive such as C:,
    // or any colon is refused.
    if (texto.isEmpty() || texto.startsWith(u'/') || texto.contains(u':')) return {};
    QStringList partes;
    // Empty and "." parts are dropped, so "a//./b/" becomes "a/b". A name made only of them ends
    // up empty, and the caller refuses it.
    for (const QString& parte : texto.split(u'/', Qt::SkipEmptyParts)) {
        if (parte == QLatin1String("..")) return {};
        if (parte != QLatin1String(".")) partes.append(parte);
    }
    return partes.join(u'/');
}

ResultadoExtracao ExtraiPacote(const QString& arquivo, const QString& pasta,
                               const LimitesPacote& limites) {
    ResultadoExtracao resultado;
    {
        int erro = 0;
        const Arquivo zip(
            zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
        if (!zip) return resultado;
        const std::optional<std::vector<Item>> itens = listaEntradas(zip.get());
        if (!itens) return resultado;
        // Declared sizes, added without overflow: a hostile archive may declare anything.
        constexpr zip_uint64_t kMaximo = std::numeric_limits<qint64>::max();
        zip_uint64_t soma = 0;
        for (const Item& item : *itens)
            soma = item.tamanho > kMaximo - soma ? kMaximo : soma + item.tamanho;
        const qint64 total = static_cast<qint64>(soma);
        if (limites.limiteBytes >= 0 && total > limites.limiteBytes) {
            resultado.motivo = QStringLiteral("O pacote se expande para %1 bytes; o limite é %2.")
                                   .arg(total)
                                   .arg(limites.limiteBytes);
            return resultado;
        }
        resultado.motivo = faltaEspaco(total, pasta, limites.espacoLivre);
        if (!resultado.motivo.isEmpty()) return resultado;

        // Beside the program, on its volume, so that moving in is a rename;
        // removed with whatever it still holds, however this ends.
        const QTemporaryDir novo(QDir(pasta).filePath(QStringLiteral(".pacote-XXXXXX")));
        if (!novo.isValid()) return resultado;
        const QDir destino(novo.path());
        for (const Item& item : *itens) {
            if (!extrai(zip.get(), item, destino)) return resultado;
        }
        // Moves the unpacked tree over the target all or nothing; a failure reason from the move
        // is kept in motivo.
        if (!instalaArquivos(novo.path(), pasta, &resultado.motivo)) return resultado;
    } // closed before it is deleted
    QFile::remove(arquivo);
    resultado.extraido = true;
    return resultado;
}

} // namespace qv
