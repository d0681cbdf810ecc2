// Arbitrary bytes as a program file and as a version block. The reader must
// never read past what it was given (the sanitizers watch), and what it finds
// must be a piece of the input within the block's size limit.

#include "selfupdate/BlocoVersao.h"
#include "selfupdate/FonteBytes.h"
#include "selfupdate/LeBlocoVersao.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

const char* const kCaminhos[] = {
    "\\VarFileInfo\\Translation",
    "\\StringFileInfo\\041604b0\\ProductName",
    "\\StringFileInfo\\040904B0\\FileVersion",
    "\\",
    "",
};

void CheckBloco(QByteArrayView bytes) {
    const std::optional<qv::BlocoVersao> bloco = qv::BlocoVersao::interpreta(bytes);
    if (!bloco) return;
    for (const char* caminho : kCaminhos) {
        const QString chave = QString::fromLatin1(caminho);
        if (const std::optional<QByteArray> valor = bloco->valor(chave))
            Check(valor->size() <= bytes.size(), "value larger than the block");
        Check(bloco->texto(chave).size() <= bytes.size() / 2, "text longer than the block holds");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const qv::FonteMemoria fonte(bytes);
    const QByteArray bloco = qv::leBlocoVersao(fonte);
    if (!bloco.isEmpty()) {
        Check(bloco.size() <= 0x10000, "block beyond its 16-bit length");
        Check(bytes.indexOf(bloco) >= 0, "block is not a piece of the file");
    }
    CheckBloco(bloco);
    CheckBloco(bytes);
    return 0;
}
