#pragma once

// Private to the database layer: the only header that names libpq.
#include <libpq-fe.h>
#include <memory>

namespace qv::db {

struct PgConnDeleter {
    void operator()(PGconn* c) const noexcept { PQfinish(c); }
};
struct PgResultDeleter {
    void operator()(PGresult* r) const noexcept { PQclear(r); }
};
struct PgMemDeleter {
    void operator()(void* p) const noexcept { PQfreemem(p); }
};

using PgConnPtr = std::unique_ptr<PGconn, PgConnDeleter>;
using PgResultPtr = std::unique_ptr<PGresult, PgResultDeleter>;

class Connection;
// The live libpq handle of a connection, connecting it first when needed.
PGconn* conexaoNativa(Connection& conexao);

} // namespace qv::db
