#pragma once

#include "persistence/Dialeto.h"

#include <QString>

namespace qv {

class TclEntidade;

// Texts that depend only on the entity's class and the dialect, served from
// CacheMetadados after the first call.
namespace MetadadosEntidade {

// The table's name, then a blank and its alias when asked and there is one.
QString nomeTabela(const TclEntidade& entidade, Dialeto d, bool comAlias);
// The join clause of the dialect; empty without one.
QString juncao(const TclEntidade& entidade, Dialeto d);
// Select expressions of the selectable properties, ", " between them.
QString camposSelect(const TclEntidade& entidade, Dialeto d);
// Qualified names of the key properties.
QString camposChave(const TclEntidade& entidade, Dialeto d);
// Column names of the insertable properties.
QString camposInsert(const TclEntidade& entidade, Dialeto d, bool semAutoIncremento);
// How many properties are selectable.
int quantidadeColunas(const TclEntidade& entidade, Dialeto d);

} // namespace MetadadosEntidade
} // namespace qv
