#include "selfupdate/LeBlocoVersao.h"

#include "selfupdate/FonteBytes.h"
#include "selfupdate/RecursoVersaoPe.h"
#include "selfupdate/SecaoVersaoElf.h"

namespace qv {

QByteArray leBlocoVersao(const FonteBytes& fonte)
{
    if (std::optional<QByteArray> pe = blocoVersaoPe(fonte))
        return *pe;
    if (std::optional<QByteArray> elf = blocoVersaoElf(fonte))
        return *elf;
    return {};
}

QByteArray leBlocoVersao(const QString& arquivo)
{
    const FonteArquivo fonte(arquivo);
    return fonte.aberta() ? leBlocoVersao(fonte) : QByteArray();
}

} // namespace qv
