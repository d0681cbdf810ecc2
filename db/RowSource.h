#pragma once

#include "db/Params.h"
#include "db/Result.h"

#include <QString>
#include <vector>

namespace qv::db {

class Connection;

// A stored SELECT that can be opened as written, whole (its WHERE condition
// removed) or by key (its WHERE condition replaced by "key = value"). The key
// filter goes before GROUP BY, ORDER BY and the like; a qualified key column
// such as c.codcliente works. The key is a bound parameter, so every key
// reuses the one statement the connection prepared.
class RowSource {
public:
    RowSource(Connection& conexao, QString sql, QString colunaChave = {});

    const QString& sql() const { return sql_; }

    Result abre(const Params& parametros = {}) const;
    Result abreTudo(const Params& parametros = {}) const;
    Result abrePorChave(long long chave, const Params& parametros = {}) const;
    // The rows of several keys with one statement (the keys bound as one
    // array), in no particular order.
    Result abrePorChaves(const std::vector<long long>& chaves, const Params& parametros = {}) const;

    // The statements the two forms send; kept public for the exporters' logs.
    const QString& sqlSemWhere() const { return semWhere_; }
    // The key stands as the parameter ":qv_chave".
    const QString& sqlComChave() const;
    // The keys stand as the parameter ":qv_chaves", an array literal.
    const QString& sqlComChaves() const;

private:
    struct Trecho {
        qsizetype inicio = -1; // where the WHERE clause starts (or where one would go)
        qsizetype fim = -1;    // end of the WHERE condition
    };
    Trecho localizaWhere() const;
    QString comFiltro(const Trecho& t, const QString& filtro) const;

    Connection& conexao_;
    QString sql_;
    QString colunaChave_;
    QString semWhere_;
    QString comChave_;
    QString comChaves_;
};

} // namespace qv::db
