/*
 * Builds a DbError that keeps the message and SQLSTATE alongside the std::runtime_error text.
 */
#include "db/DbError.h"

namespace qv::db {

DbError::DbError(const QString& mensagem, const QString& sqlState)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem), sqlState_(sqlState) {}

} // namespace qv::db
