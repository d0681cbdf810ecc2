#pragma once

#include <QString>
#include <stdexcept>

namespace qv::db {

// Database failures, typed so callers can tell a lost server from a bad
// statement without parsing text. Messages never carry a password: they come
// from the server or libpq, which do not echo it.
class DbError : public std::runtime_error {
public:
    DbError(const QString& mensagem, const QString& sqlState = {});
    const QString& mensagem() const noexcept { return mensagem_; }
    // Five-character SQLSTATE from the server; empty for client-side failures.
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    QString mensagem_;
    QString sqlState_;
};

// The server could not be reached, refused the login, or went away.
class ConnectionError : public DbError {
public:
    using DbError::DbError;
};

// The server rejected a statement.
class SqlError : public DbError {
public:
    using DbError::DbError;
    bool violacaoUnica() const { return sqlState() == QLatin1String("23505"); }
};

// A fault in how the layer was used: unknown column, no primary key, no row.
class UsageError : public DbError {
public:
    using DbError::DbError;
};

} // namespace qv::db
