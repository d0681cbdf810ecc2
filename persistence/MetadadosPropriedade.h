#pragma once

#include "persistence/Dialeto.h"
#include "persistence/Propriedade.h"

#include <QString>

namespace qv {

class RegistroEntidade;
class TclEntidade;

// The names and roles every other piece of the mapping derives from a
// property's attributes.
namespace MetadadosPropriedade {

// Campo's column name, lower-cased; the property's own name without Campo.
QString nomeColuna(const Propriedade& p, Dialeto d);
// Campo's table-alias prefix; empty without Campo.
QString prefixo(const Propriedade& p, Dialeto d);
// AliasCampo's alias when the property has Campo and AliasCampo.
QString aliasResultado(const Propriedade& p);
// "prefix.column as alias", lower-cased.
QString expressaoSelect(const Propriedade& p, Dialeto d);
// "prefix.column" when asked with prefix and there is one, else the column; lower-cased.
QString nomeQualificado(const Propriedade& p, Dialeto d, bool comPrefixo);
// The name a query result gives the column: alias, else column; lower-cased.
QString nomeResultado(const Propriedade& p, Dialeto d);
// The alias, else the PostgreSQL column name: how a name from outside finds the property.
QString nomeBusca(const Propriedade& p);
// The key in the JSON form.
QString nomeJson(const Propriedade& p);

bool ignorado(const Propriedade& p, Dialeto d);
bool selecionavel(const Propriedade& p, Dialeto d);
bool inserivel(const Propriedade& p, Dialeto d, bool semAutoIncremento);
bool atualizavel(const Propriedade& p, Dialeto d);
bool chave(const Propriedade& p, Dialeto d);
bool chaveEstrangeira(const Propriedade& p, Dialeto d);
int tamanhoMaximo(const Propriedade& p);
int casasDecimais(const Propriedade& p);
bool valorVazio(const Propriedade& p, const TclEntidade& entidade);

// The first property, in declaration order, whose lookup name equals the
// name without regard to case; nullptr without a match.
const Propriedade* encontra(const RegistroEntidade& registro, const QString& nome);

} // namespace MetadadosPropriedade
} // namespace qv
