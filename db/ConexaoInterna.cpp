/*
 * Gives the rest of the database layer controlled access to a Connection's private state. Through
 * it, code outside the class gets the libpq handle and session number, prepares statements in the
 * connection's own cache, encodes text, raises or builds the connection's errors, adds to its
 * counters and refreshes its transaction flag. Every call forwards to the Connection or reads its
 * Impl.
 */
#include "db/ConexaoEstado.h"
#include "db/DbError.h"
#include "db/RespostaServidor.h"

namespace qv::db {

// Runs any pending work first and may reconnect, so the handle returned is live at that moment.
PGconn* ConexaoInterna::nativa(Connection& c) {
    c.garanteConexao();
    return c.impl_->conn.get();
}

quint64 ConexaoInterna::sessao(const Connection& c) {
    return c.impl_->sessao;
}

// Returns the handle only while the session number still equals the one the caller recorded;
// otherwise nullptr.
PGconn* ConexaoInterna::daSessao(Connection& c, quint64 sessao) {
    return c.impl_->sessao == sessao ? c.impl_->conn.get() : nullptr;
}

// A null QByteArray becomes a null pointer, which libpq sends as SQL NULL. The pointers stay valid
// only while valores lives and is unchanged.
std::vector<const char*> ConexaoInterna::Comando::ponteiros() const {
    std::vector<const char*> p;
    p.reserve(valores.size());
    for (const QByteArray& v : valores)
        p.push_back(v.isNull() ? nullptr : v.constData());
    return p;
}

// Uses the same 'N'-prefixed cache key as Connection::executa, so both share one prepared
// statement per text.
ConexaoInterna::Comando ConexaoInterna::comando(Connection& c, const QString& sql,
                                                const Params& parametros) {
    const Connection::Preparo preparo = c.preparada(QLatin1Char('N') + sql, sql, true);
    Comando comando;
    comando.nome = preparo.preparada.nome;
    comando.valores = c.textosDosValores(c.valoresDosNomes(preparo.preparada.nomes, parametros));
    return comando;
}

QByteArray ConexaoInterna::codifica(Connection& c, const QString& texto) {
    return c.codifica(texto);
}

QString ConexaoInterna::mensagem(Connection& c) {
    return mensagemDe(c.impl_->conn.get());
}

// falha does not return, so the SqlError line is reached only when the error does not mean the
// connection was lost.
void ConexaoInterna::falhaResultado(Connection& c, PGresult* resultado) {
    const ErroServidor e = leErro(c.impl_->conn.get(), resultado);
    if (e.conexao) c.falha(ConnectionError(e.mensagem, e.sqlState));
    c.falha(SqlError(e.mensagem, e.sqlState));
}

void ConexaoInterna::falhaConexao(Connection& c, const QString& mensagem) {
    c.falha(ConnectionError(mensagem));
}

void ConexaoInterna::falhaUso(Connection& c, const QString& mensagem) {
    c.falha(UsageError(mensagem));
}

void ConexaoInterna::notifica(Connection& c, const DbError& erro) {
    if (c.tratadorErro_) c.tratadorErro_(erro);
}

Result ConexaoInterna::confere(Connection& c, PGresult* resultado) {
    return c.confere(resultado);
}

// Builds the error without raising it; the handler hears of it only when avisa is set.
SqlError ConexaoInterna::erroSql(Connection& c, const PGresult* resultado, bool avisa) {
    const ErroServidor e = leErro(c.impl_->conn.get(), resultado);
    SqlError erro(e.mensagem, e.sqlState);
    if (avisa) notifica(c, erro);
    return erro;
}

bool ConexaoInterna::conexaoPerdida(Connection& c, const PGresult* resultado) {
    return leErro(c.impl_->conn.get(), resultado).conexao;
}

Result ConexaoInterna::resultado(Connection& c, PGresult* resultado) {
    return c.criaResultado(resultado);
}

// For work sent outside Connection's own calls, so the counters still cover it.
void ConexaoInterna::conta(Connection& c, int comandos, int idas) {
    c.impl_->contadores.comandos += comandos;
    c.impl_->contadores.idas += idas;
}

void ConexaoInterna::atualizaTransacao(Connection& c) {
    c.atualizaTransacao();
}

bool ConexaoInterna::servidorSqlAscii(Connection& c) {
    const char* codificacao = PQparameterStatus(nativa(c), "server_encoding");
    return codificacao && qstrcmp(codificacao, "SQL_ASCII") == 0;
}

} // namespace qv::db
