#pragma once

#include "persistence/Dialeto.h"

#include <QString>

#include <functional>

namespace qv {

// Texts derived from an entity class and a dialect (select lists, table
// names), computed once and kept until the program ends. One lock, held for a
// single lookup or insertion.
class CacheMetadados {
public:
    // "<class>|True|<item>": True for PostgreSQL, False for MySQL.
    static QString chave(const QString& classe, Dialeto dialeto, const QString& item);
    // A result that comes filled is left alone; an empty one is taken from
    // the cache, or computed and kept.
    static void obtem(const QString& chave, QString& resultado,
                      const std::function<QString()>& calcula);
};

} // namespace qv
