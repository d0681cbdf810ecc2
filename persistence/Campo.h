#pragma once

#include "persistence/Dialeto.h"

#include <QString>

namespace qv {

// Property attribute: the column per dialect, its table-alias prefix per
// dialect and the key name in the JSON form.
struct Campo {
    explicit Campo(const QString& aNamePg, const QString& aNameMY = {},
                   const QString& aAliasPg = {}, const QString& aAliasMy = {},
                   const QString& aJsonName = {});

    QString nome(Dialeto dialeto) const { return dialeto == Dialeto::PostgreSQL ? NamePg : NameMy; }
    QString alias(Dialeto dialeto) const {
        return dialeto == Dialeto::PostgreSQL ? AliasPg : AliasMy;
    }

    QString NamePg;
    QString NameMy;
    QString AliasPg;
    QString AliasMy;
    QString JsonName;
};

} // namespace qv
