#include "persistence/Campo.h"

namespace qv {

Campo::Campo(const QString& aNamePg, const QString& aNameMY, const QString& aAliasPg,
             const QString& aAliasMy, const QString& aJsonName)
    : NamePg(aNamePg), NameMy(aNameMY), AliasPg(aAliasPg), AliasMy(aAliasMy), JsonName(aJsonName) {
    // One prefix usually serves both dialects; the MySQL column name has no
    // such fallback.
    if (!AliasPg.isEmpty() && AliasMy.isEmpty()) AliasMy = AliasPg;
}

} // namespace qv
