#include "selfupdate/LeBlocoVersao.h"

#include "selfupdate/FonteBytes.h"
#include "selfupdate/RecursoVersaoPe.h"
#include "selfupdate/SecaoVersaoElf.h"

#include <QtEndian>

namespace qv {

namespace {

// The block's first field is its own length; what follows it in the resource
// or section (alignment, a sanitizer's red zone) is not part of it.
QByteArray cortaNoComprimento(QByteArray bloco) {
    if (bloco.size() < 2) return bloco;
    const qsizetype comprimento = qFromLittleEndian<quint16>(bloco.constData());
    if (comprimento < bloco.size()) bloco.truncate(comprimento);
    return bloco;
}

} // namespace

QByteArray leBlocoVersao(const FonteBytes& fonte) {
    if (std::optional<QByteArray> pe = blocoVersaoPe(fonte)) return cortaNoComprimento(*pe);
    if (std::optional<QByteArray> elf = blocoVersaoElf(fonte)) return cortaNoComprimento(*elf);
    return {};
}

QByteArray leBlocoVersao(const QString& arquivo) {
    const FonteArquivo fonte(arquivo);
    return fonte.aberta() ? leBlocoVersao(fonte) : QByteArray();
}

} // namespace qv
