#pragma once

// Private to the database layer: the only header that names libpq.
#include "db/Params.h"

#include <QByteArray>
#include <QString>
#include <libpq-fe.h>
#include <memory>
#include <vector>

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
class DbError;
class Result;
class SqlError;

// What the layer's own classes (bulk loader, statement batch) need of a
// connection beyond its public face. Every failure still goes through the
// connection's error event.
struct ConexaoInterna {
    // The live handle, connecting (or reconnecting, outside a transaction) first.
    static PGconn* nativa(Connection& c);
    // Changes at every connect; a handle taken in one session is dead in the next.
    static quint64 sessao(const Connection& c);
    // The handle of that session, or nullptr once it was closed or replaced.
    static PGconn* daSessao(Connection& c, quint64 sessao);

    // A prepared statement and its parameters as bytes, ready to send.
    struct Comando {
        QByteArray nome;
        std::vector<QByteArray> valores; // null entry = SQL NULL
        std::vector<const char*> ponteiros() const;
    };
    // Prepares through the connection's cache; the caller made sure of the
    // connection (nativa) before.
    static Comando comando(Connection& c, const QString& sql, const Params& parametros);

    static QByteArray codifica(Connection& c, const QString& texto);
    static QString mensagem(Connection& c);
    // Raises the typed error of a failed result (or of a null one) through the event.
    [[noreturn]] static void falhaResultado(Connection& c, PGresult* resultado);
    [[noreturn]] static void falhaConexao(Connection& c, const QString& mensagem);
    [[noreturn]] static void falhaUso(Connection& c, const QString& mensagem);
    // Tells the error event of a failure the caller raises itself.
    static void notifica(Connection& c, const DbError& erro);
    // Success, or the typed error raised through the event.
    static Result confere(Connection& c, PGresult* resultado);
    // A failed statement whose error the caller keeps as a value: reported
    // to the event (unless `avisa` is false), not raised.
    static SqlError erroSql(Connection& c, const PGresult* resultado, bool avisa = true);
    static bool conexaoPerdida(Connection& c, const PGresult* resultado);
    static Result resultado(Connection& c, PGresult* resultado);
    static void conta(Connection& c, int comandos, int idas);
    static void atualizaTransacao(Connection& c);
    // Whether the server stores bytes unchecked, whatever codec reads them.
    static bool servidorSqlAscii(Connection& c);
};

} // namespace qv::db
