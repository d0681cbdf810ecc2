/*
 * Builds the SQL fragments of an entity's class: table name, join, select, key and insert column
 * lists, and the column count. Each goes through derivado, which keys CacheMetadados by class
 * name, dialect and an item name and passes a computation that works from the class's registry, so
 * after the first call the text comes from the cache. The column lists come from lista, which
 * filters the registry's properties in order with a MetadadosPropriedade test and joins the text
 * each one gives. Numbers are stored as text and converted back.
 */
#include "persistence/MetadadosEntidade.h"

#include "persistence/CacheMetadados.h"
#include "persistence/MetadadosPropriedade.h"
#include "persistence/RegistroEntidade.h"

#include <QStringList>

namespace qv::MetadadosEntidade {

namespace {

QLatin1String flag(bool valor) {
    // Appended to the item name, so each flag value gets its own cache entry, e.g. "TableNameTrue"
    // and "TableNameFalse".
    return QLatin1String(valor ? "True" : "False");
}

QString derivado(const TclEntidade& entidade, Dialeto d, const QString& item,
                 const std::function<QString(const RegistroEntidade&)>& calcula) {
    const RegistroEntidade& registro = entidade.registro();
    QString resultado;
    // The key holds the class name and dialect, so classes and dialects never share an entry.
    CacheMetadados::obtem(CacheMetadados::chave(registro.nomeClasse(), d, item), resultado,
                          [&] { return calcula(registro); });
    return resultado;
}

// The properties that pass the filter, each as the text it gives, joined.
template <class Filtro, class Texto>
QString lista(const RegistroEntidade& registro, Filtro filtro, Texto texto) {
    QStringList partes;
    for (const Propriedade& p : registro.propriedades()) {
        if (filtro(p)) partes.append(texto(p));
    }
    // No matching property gives an empty string.
    return partes.join(QLatin1String(", "));
}

} // namespace

QString nomeTabela(const TclEntidade& entidade, Dialeto d, bool comAlias) {
    return derivado(entidade, d, QLatin1String("TableName") + flag(comAlias),
                    [=](const RegistroEntidade& r) {
                        // A class without a table gives an empty name.
                        if (!r.tabela()) return QString();
                        QString nome = r.tabela()->nome(d);
                        // With an alias the result is "name alias", e.g. "clientes c".
                        if (comAlias && !r.tabela()->Alias.isEmpty())
                            nome += QLatin1Char(' ') + r.tabela()->Alias;
                        return nome;
                    });
}

QString juncao(const TclEntidade& entidade, Dialeto d) {
    return derivado(entidade, d, QStringLiteral("Join"), [=](const RegistroEntidade& r) {
        // Each dialect reads its own relationship; a missing one gives no join.
        if (d == Dialeto::PostgreSQL)
            return r.relacionamentoPg() ? r.relacionamentoPg()->Join : QString();
        return r.relacionamentoMy() ? r.relacionamentoMy()->Join : QString();
    });
}

QString camposSelect(const TclEntidade& entidade, Dialeto d) {
    return derivado(entidade, d, QStringLiteral("FieldsSelect"), [=](const RegistroEntidade& r) {
        return lista(
            r, [=](const Propriedade& p) { return MetadadosPropriedade::selecionavel(p, d); },
            [=](const Propriedade& p) { return MetadadosPropriedade::expressaoSelect(p, d); });
    });
}

QString camposChave(const TclEntidade& entidade, Dialeto d) {
    return derivado(entidade, d, QStringLiteral("KeyFields"), [=](const RegistroEntidade& r) {
        return lista(
            r, [=](const Propriedade& p) { return MetadadosPropriedade::chave(p, d); },
            [=](const Propriedade& p) {
                return MetadadosPropriedade::nomeQualificado(p, d, true);
            });
    });
}

QString camposInsert(const TclEntidade& entidade, Dialeto d, bool semAutoIncremento) {
    // The flag is part of the item, keeping the two insert lists apart.
    const QString item = QLatin1String("InsertFields") + flag(semAutoIncremento);
    return derivado(entidade, d, item, [=](const RegistroEntidade& r) {
        return lista(
            r,
            [=](const Propriedade& p) {
                return MetadadosPropriedade::inserivel(p, d, semAutoIncremento);
            },
            [=](const Propriedade& p) { return MetadadosPropriedade::nomeColuna(p, d); });
    });
}

int quantidadeColunas(const TclEntidade& entidade, Dialeto d) {
    return derivado(entidade, d, QStringLiteral("FieldCount"),
                    [=](const RegistroEntidade& r) {
                        // Counts with the same selecionavel test camposSelect uses, so the count
                        // matches that list's entries.
                        int n = 0;
                        for (const Propriedade& p : r.propriedades())
                            n += MetadadosPropriedade::selecionavel(p, d) ? 1 : 0;
                        // Stored as decimal text, e.g. 7 as "7", and turned back into a number by
                        // toInt.
                        return QString::number(n);
                    })
        .toInt();
}

} // namespace qv::MetadadosEntidade
