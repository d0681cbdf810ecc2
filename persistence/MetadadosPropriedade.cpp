/*
 * Derives a property's SQL column name, select expression, result name, lookup name and JSON key,
 * and its per-dialect roles, from the property's attributes. Campo supplies the column and prefix
 * for each dialect. AliasCampo counts only when Campo is also present. Markers come in PostgreSQL
 * and My variants, and the dialect picks which one is checked. The functions build on one another:
 * nomeColuna, prefixo and aliasResultado feed the name builders, and nomeBusca is what encontra
 * matches against. Nothing here keeps state.
 */
#include "persistence/MetadadosPropriedade.h"

#include "persistence/RegistroEntidade.h"

namespace qv::MetadadosPropriedade {

namespace {

// Every dialect other than PostgreSQL selects the My-suffixed markers.
bool pg(Dialeto d) {
    return d == Dialeto::PostgreSQL;
}

// A property with a join-field marker is left out of inserts, updates and keys, but it stays
// selectable.
bool campoJoin(const Propriedade& p, Dialeto d) {
    return p.possui(pg(d) ? Marcador::CampoJoinPg : Marcador::CampoJoinMy);
}

} // namespace

QString nomeColuna(const Propriedade& p, Dialeto d) {
    // Without Campo, the property's name is returned with its case as declared; nomeQualificado
    // and nomeResultado lower-case it later.
    if (const Campo* campo = p.atributo<Campo>()) return campo->nome(d).toLower();
    return p.nome();
}

QString prefixo(const Propriedade& p, Dialeto d) {
    const Campo* campo = p.atributo<Campo>();
    return campo != nullptr ? campo->alias(d) : QString();
}

QString aliasResultado(const Propriedade& p) {
    const AliasCampo* alias = p.atributo<AliasCampo>();
    // An AliasCampo on a property that has no Campo is ignored, so every alias-based name falls
    // back to the column.
    return p.atributo<Campo>() != nullptr && alias != nullptr ? alias->Alias : QString();
}

QString expressaoSelect(const Propriedade& p, Dialeto d) {
    // With prefix "p", column "versao" and alias "v", this gives "p.versao as v".
    QString expressao = nomeQualificado(p, d, true);
    if (const QString alias = aliasResultado(p); !alias.isEmpty())
        expressao += QLatin1String(" as ") + alias;
    // The whole expression is lower-cased, the alias included.
    return expressao.toLower();
}

QString nomeQualificado(const Propriedade& p, Dialeto d, bool comPrefixo) {
    const QString coluna = nomeColuna(p, d);
    const QString antes = prefixo(p, d);
    if (comPrefixo && !antes.isEmpty()) return (antes + QLatin1Char('.') + coluna).toLower();
    return coluna.toLower();
}

QString nomeResultado(const Propriedade& p, Dialeto d) {
    const QString alias = aliasResultado(p);
    return (alias.isEmpty() ? nomeColuna(p, d) : alias).toLower();
}

QString nomeBusca(const Propriedade& p) {
    const QString alias = aliasResultado(p);
    // This always uses the PostgreSQL column, whatever the dialect, so a name from outside matches
    // one spelling. The result keeps its case; encontra compares without regard to it.
    return alias.isEmpty() ? nomeColuna(p, Dialeto::PostgreSQL) : alias;
}

QString nomeJson(const Propriedade& p) {
    const Campo* campo = p.atributo<Campo>();
    if (campo == nullptr) return p.nome();
    // The order is a trimmed JsonName, then the alias, then the PostgreSQL column. A JsonName that
    // is only blanks counts as absent.
    if (const QString json = campo->JsonName.trimmed(); !json.isEmpty()) return json;
    if (const QString alias = aliasResultado(p); !alias.isEmpty()) return alias;
    return nomeColuna(p, Dialeto::PostgreSQL);
}

bool ignorado(const Propriedade& p, Dialeto d) {
    return p.possui(pg(d) ? Marcador::IgnorePg : Marcador::IgnoreMy);
}

bool selecionavel(const Propriedade& p, Dialeto d) {
    return !ignorado(p, d);
}

bool inserivel(const Propriedade& p, Dialeto d, bool semAutoIncremento) {
    // Ignored and join fields are never insertable. Auto-increment columns are dropped only when
    // semAutoIncremento is true.
    if (ignorado(p, d) || campoJoin(p, d)) return false;
    return !(semAutoIncremento && p.possui(pg(d) ? Marcador::AutoIncPG : Marcador::AutoIncMy));
}

bool atualizavel(const Propriedade& p, Dialeto d) {
    // A primary key of the dialect is never among the updatable columns.
    return !p.possui(pg(d) ? Marcador::PKPg : Marcador::PKMy) && !ignorado(p, d) &&
           !campoJoin(p, d);
}

bool chave(const Propriedade& p, Dialeto d) {
    // The key marker alone is not enough: an ignored or join property is never a key.
    return !ignorado(p, d) && !campoJoin(p, d) && p.possui(pg(d) ? Marcador::PKPg : Marcador::PKMy);
}

bool chaveEstrangeira(const Propriedade& p, Dialeto d) {
    // Unlike chave, this checks only the marker, so an ignored property can still report a foreign
    // key.
    return p.possui(pg(d) ? Marcador::FKPg : Marcador::FKMy);
}

int tamanhoMaximo(const Propriedade& p) {
    const FormatField* formato = p.atributo<FormatField>();
    // A result of 0 means the property has no FormatField.
    return formato != nullptr ? formato->MaxSize : 0;
}

int casasDecimais(const Propriedade& p) {
    const FormatField* formato = p.atributo<FormatField>();
    return formato != nullptr ? formato->Precision : 0;
}

bool valorVazio(const Propriedade& p, const TclEntidade& entidade) {
    return p.vazio(entidade);
}

const Propriedade* encontra(const RegistroEntidade& registro, const QString& nome) {
    const QString procurado = nome.toLower();
    for (const Propriedade& p : registro.propriedades()) {
        // The first match in declaration order wins, so a later property with the same lookup name
        // is never found.
        if (nomeBusca(p).compare(procurado, Qt::CaseInsensitive) == 0) return &p;
    }
    return nullptr;
}

} // namespace qv::MetadadosPropriedade
