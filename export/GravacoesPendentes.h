#pragma once

#include "db/Params.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <vector>

namespace qv {

namespace db {
class Connection;
class RowEditor;
} // namespace db

// Writes to one terminal table held back to be sent together, at the cost of
// about one wait for the server. Each stays a statement of its own, sent in
// the order it was made: a refusal leaves the others applied, exactly as if
// they had gone one by one.
class GravacoesPendentes {
public:
    explicit GravacoesPendentes(db::Connection& terminal) : terminal_(terminal) {}

    // The UPDATE of the columns assigned in the row `alvo` edits, found by
    // its key `chave` as read (`valorChave`); `alvo` is left idle. A column
    // named in `soSobem` is only raised, by the UPDATE itself, so that a
    // value raised on the terminal since the row was read stays. Returns
    // the statement's position, or -1 when no column was assigned.
    int atualiza(db::RowEditor& alvo, const QString& chave, const QVariant& valorChave,
                 const QStringList& soSobem = {});
    // The DELETE of the row of `alvo`'s table whose key `chave` is `valorChave`.
    int apaga(db::RowEditor& alvo, const QString& chave, const QVariant& valorChave);
    int tamanho() const { return int(comandos_.size()); }

    // Sends the held statements and forgets them. By position, each one's
    // failure, or null: a refusal, or an UPDATE whose row is gone. A lost
    // connection raises instead.
    std::vector<std::exception_ptr> envia();

private:
    struct Comando {
        QString sql;
        db::Params parametros;
        QString tabela; // set for an UPDATE, whose row must still exist
    };
    void confere(const Comando& comando, long long afetadas) const;

    db::Connection& terminal_;
    std::vector<Comando> comandos_;
};

} // namespace qv
