#pragma once

#include "persistence/Dialeto.h"

#include <QString>

namespace qv {

// Class attribute: the table per dialect and its alias in FROM clauses.
struct Tabela {
    Tabela(const QString& aNamePg, const QString& aNameMY, const QString& aAlias)
        : NamePg(aNamePg), NameMy(aNameMY), Alias(aAlias) {}
    QString nome(Dialeto dialeto) const { return dialeto == Dialeto::PostgreSQL ? NamePg : NameMy; }

    QString NamePg;
    QString NameMy;
    QString Alias;
};

} // namespace qv
