#pragma once

// Private to the database layer: reading what the server answered.
#include "db/CodificacaoTexto.h"
#include "db/PgHandles.h"

#include <QString>

namespace qv::db {

// The codec of what the server sends and expects now: the session's own, or
// the one a bulk copy set for itself.
CodificacaoTexto codificacaoDoCliente(const PGconn* conn);

// libpq's message of the connection, decoded with its codec.
QString mensagemDe(PGconn* conn);

struct ErroServidor {
    QString mensagem;
    QString sqlState;
    bool conexao = false; // the server went away, or refused the session
};
ErroServidor leErro(PGconn* conn, const PGresult* resultado);

bool deuCerto(const PGresult* resultado);

// True when a connection that looks open was in fact closed by the server
// while idle: the server's goodbye (or EOF) is already waiting on the socket.
bool caiuEnquantoOcioso(PGconn* conn);

// A statement that may have changed a table's shape, told by the command tag
// the server sends back: the descriptions read before it may be wrong now.
bool mudaEsquema(const char* etiqueta);

} // namespace qv::db
