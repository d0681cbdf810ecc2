/*
 * Builds a ZIP archive on disk from a list of entries through libzip, then patches the written
 * file for entries marked as corrupted. Names ending in '/' become directory entries; other
 * entries get their bytes copied into a vector that outlives every add call, because libzip reads
 * them only at zip_close. Link entries get Unix symlink mode bits in their external attributes. A
 * libzip failure discards the archive and throws std::runtime_error.
 */
#include "support/ZipTeste.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace qv::test {

void gravaZip(const QString& caminho, const std::vector<EntradaZip>& entradas) {
    int erro = 0;
    zip_t* zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!zip) throw std::runtime_error("zip_open");
    // libzip reads the data when the archive is written: it lives until then.
    std::vector<QByteArray> dados;
    dados.reserve(entradas.size());
    for (const EntradaZip& e : entradas) {
        const QByteArray nome = e.nome.toUtf8();
        zip_int64_t indice = -1;
        if (nome.endsWith('/')) {
            indice = zip_dir_add(zip, nome.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The reserve above means emplace_back never reallocates, so references to earlier
            // copies held by libzip stay valid.
            const QByteArray& copia = dados.emplace_back(e.conteudo);
            zip_source_t* fonte = zip_source_buffer(zip, copia.constData(),
                                                    static_cast<zip_uint64_t>(copia.size()), 0);
            indice = fonte ? zip_file_add(zip, nome.constData(), fonte, ZIP_FL_ENC_UTF_8) : -1;
            // zip_file_add takes the source only on success, so on failure it is freed here.
            if (indice < 0 && fonte) zip_source_free(fonte);
        }
        if (indice < 0) {
            zip_discard(zip);
            throw std::runtime_error("zip_file_add " + nome.toStdString());
        }
        if (e.corrompida)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE, 0);
        if (e.link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(indice), 0,
                                             ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        throw std::runtime_error("zip_close");
    }
    for (const EntradaZip& e : entradas) {
        if (!e.corrompida) continue;
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadWrite)) throw std::runtime_error("corrompe");
        QByteArray bytes = arquivo.readAll();
        // Only the first occurrence is found, which is why the content must occur once; flipping
        // bit 0x20 keeps the size, so writing back over the same bytes suffices.
        const qsizetype onde = bytes.indexOf(e.conteudo);
        if (onde < 0 || e.conteudo.isEmpty())
            throw std::runtime_error("corrompe: conteúdo não encontrado");
        bytes[onde] = static_cast<char>(bytes[onde] ^ 0x20);
        arquivo.seek(0);
        arquivo.write(bytes);
    }
}

} // namespace qv::test
