/*
 * Reads what libpq reports back: the client codec, error text decoded with that codec, whether a
 * result succeeded, whether an idle connection was closed by the server, and whether a command tag
 * names a schema change. The error helpers share one path. leErro takes the result's SQLSTATE and
 * message and falls back to the connection's message through mensagemDe. Both decode server text
 * through textoDoServidor, using the codec codificacaoDoCliente picks.
 */
#include "db/RespostaServidor.h"

#include "platform/EsperaSocket.h"

namespace qv::db {

CodificacaoTexto codificacaoDoCliente(const PGconn* conn) {
    // With no connection there is no client encoding to ask, so UTF-8 is assumed.
    if (!conn) return CodificacaoTexto::Utf8;
    const QByteArray nome(pg_encoding_to_char(PQclientEncoding(conn)));
    // Only the server's name for Windows-1252 selects that codec; every other encoding name falls
    // back to UTF-8.
    return nome == nomePostgres(CodificacaoTexto::Windows1252) ? CodificacaoTexto::Windows1252
                                                               : CodificacaoTexto::Utf8;
}

namespace {
QString textoDoServidor(const PGconn* conn, const char* texto) {
    if (!texto) return {};
    // Trimmed because libpq's messages end with a newline.
    return decodificaTexto(codificacaoDoCliente(conn), texto, qsizetype(qstrlen(texto))).trimmed();
}
} // namespace

QString mensagemDe(PGconn* conn) {
    return conn ? textoDoServidor(conn, PQerrorMessage(conn)) : QStringLiteral("Sem conexão");
}

ErroServidor leErro(PGconn* conn, const PGresult* resultado) {
    ErroServidor e;
    if (resultado) {
        const char* estado = PQresultErrorField(resultado, PG_DIAG_SQLSTATE);
        e.sqlState = estado ? QString::fromLatin1(estado) : QString();
        e.mensagem = textoDoServidor(conn, PQresultErrorMessage(resultado));
    }
    // A result without its own message, or no result at all, takes the connection's message
    // instead, which is "Sem conexão" when conn is null.
    if (e.mensagem.isEmpty()) e.mensagem = mensagemDe(conn);
    // The session counts as lost when there was no result, no connection, a connection not in the
    // OK state, or an SQLSTATE of class 08 or starting with 57P; any other server error leaves it
    // usable.
    e.conexao = !resultado || !conn || PQstatus(conn) != CONNECTION_OK ||
                e.sqlState.startsWith(QLatin1String("08")) ||
                e.sqlState.startsWith(QLatin1String("57P"));
    return e;
}

bool deuCerto(const PGresult* resultado) {
    switch (PQresultStatus(resultado)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return true;
    default:
        return false;
    }
}

bool caiuEnquantoOcioso(PGconn* conn) {
    if (PQstatus(conn) != CONNECTION_OK) return true;
    const int sock = PQsocket(conn);
    if (sock < 0) return true;
    // A closing backend sends its FATAL and then EOF; the EOF shows only on a
    // later read, so keep reading while the socket has something.
    for (int i = 0; i < 8; ++i) {
        // A zero timeout only polls; no data and no error means the server has sent nothing, so
        // the connection is taken as alive.
        const auto pronto = esperaSocket(sock, false, 0);
        if (!pronto || (!pronto->leitura && !pronto->erro)) return false;
        if (pronto->erro) return true;
        // A failed read, such as the server's EOF, makes PQconsumeInput return 0.
        if (PQconsumeInput(conn) == 0) return true;
        PQisBusy(conn); // parses what arrived
        // Notifications that arrived meanwhile are freed and dropped.
        while (PGnotify* n = PQnotifies(conn))
            PQfreemem(n);
        if (PQstatus(conn) != CONNECTION_OK) return true;
    }
    // After eight rounds that each still found data, the connection is taken as alive.
    return false;
}

bool mudaEsquema(const char* etiqueta) {
    const QByteArray e(etiqueta ? etiqueta : "");
    // Only the tag's leading word counts: "CREATE TABLE" and "ALTER TABLE" match, "INSERT 0 1"
    // does not; a null tag reads as empty and gives false.
    return e.startsWith("CREATE ") || e.startsWith("ALTER ") || e.startsWith("DROP ");
}

} // namespace qv::db
