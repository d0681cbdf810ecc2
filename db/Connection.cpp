/*
 * Opens and keeps one libpq connection and runs statements on it. Each public entry first calls
 * garanteConexao, which runs pending work, refuses use after a transaction was lost and reopens a
 * connection dropped while idle. Statements go through preparada, which looks the text up in the
 * session's cache or prepares it, then executaPreparada, then confere. confere refreshes the
 * transaction flag, clears the table cache after schema changes and turns the libpq result into a
 * Result or raises. Impl holds the shared state: handle, session, counters, transaction flags,
 * prepared-statement and table caches.
 */
#include "db/Connection.h"

#include "db/ConexaoEstado.h"
#include "db/DbError.h"
#include "db/ErroValorInvalido.h"
#include "db/NamedParameters.h"
#include "db/RespostaServidor.h"

#include <utility>
#include <vector>

namespace qv::db {

Connection::Connection(QString nome) : nome_(std::move(nome)), impl_(std::make_unique<Impl>()) {}
Connection::~Connection() = default;
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;

void Connection::defineParametros(const ConnectionParams& parametros) {
    parametros_ = parametros;
}

bool Connection::conectado() const {
    return impl_->conn && PQstatus(impl_->conn.get()) == CONNECTION_OK;
}

void Connection::desconecta() {
    // Dropped while the session it belongs to is still open, so it can read itself out.
    antesDoUso_ = nullptr;
    impl_->esqueceSessao();
}

void Connection::defineAntesDoUso(std::function<void()> pendencia) {
    // Work still owed was owed first.
    concluiAntesDoUso();
    antesDoUso_ = std::move(pendencia);
}

void Connection::concluiAntesDoUso() {
    if (!antesDoUso_) return;
    // Taken out first: the work itself uses the connection.
    const std::function<void()> pendencia = std::move(antesDoUso_);
    // Cleared explicitly, because a moved-from std::function is not guaranteed empty. If the work
    // calls back into the connection, it then finds nothing owed and does not run itself again.
    antesDoUso_ = nullptr;
    pendencia();
}

CodificacaoTexto Connection::codificacao() const {
    return impl_->codificacao;
}

// Also true after a transaction was lost to a drop, until desfazTransacao clears it, so callers
// still end it.
bool Connection::emTransacao() const {
    return impl_->emTransacao || impl_->transacaoPerdida;
}

Connection::Contadores Connection::contadores() const {
    return impl_->contadores;
}

// Pending work and the old session are dropped before anything is opened.
void Connection::conecta() {
    antesDoUso_ = nullptr;
    impl_->esqueceSessao();
    // These arrays own the bytes that the valores pointers refer to, so they must outlive
    // PQconnectdbParams.
    const QByteArray host = parametros_.servidor.toUtf8();
    const QByteArray port = QByteArray::number(parametros_.porta);
    const QByteArray db = parametros_.banco.toUtf8();
    const QByteArray user = parametros_.usuario.toUtf8();
    const QByteArray password = parametros_.senha.toUtf8();
    const QByteArray app = parametros_.nomeAplicacao.toUtf8();
    // libpq rounds anything below 2 up to 2 seconds.
    const QByteArray timeout = QByteArray::number(std::max(parametros_.tempoLimiteSegundos, 1));
    // ISO DateStyle is the text shape DataHora parses; extra_float_digits=3 makes floats print
    // with full precision.
    QByteArray opcoes("-c DateStyle=ISO -c extra_float_digits=3 -c lc_monetary=C");
    if (!parametros_.opcoesServidor.isEmpty()) opcoes += ' ' + parametros_.opcoesServidor.toUtf8();
    std::vector<const char*> chaves{
        "host",   "port", "dbname", "user", "password", "connect_timeout", "client_encoding",
        "options"};
    std::vector<const char*> valores{host.constData(), port.constData(),     db.constData(),
                                     user.constData(), password.constData(), timeout.constData(),
                                     "UTF8",           opcoes.constData()};
    // application_name is sent only when set.
    if (!app.isEmpty()) {
        chaves.push_back("application_name");
        valores.push_back(app.constData());
    }
    // Unanswered data fails after the limit; an idle wait (the server busy
    // with the statement) probes the peer from the limit on, every third of
    // it, and gives up after three probes.
    const int semResposta = parametros_.semRespostaSegundos;
    // Example: semResposta 30 gives idle 30 s, interval 10 s, 3 probes and tcp_user_timeout 30000
    // ms. For 1 or 2, the division gives 0, hence the floor of 1.
    const QByteArray ocioso = QByteArray::number(semResposta);
    const QByteArray intervalo = QByteArray::number(std::max(semResposta / 3, 1));
    const QByteArray limiteMs = QByteArray::number(qint64(semResposta) * 1000);
    if (semResposta > 0) {
        for (const auto& [chave, valor] :
             {std::pair{"keepalives", "1"}, std::pair{"keepalives_idle", ocioso.constData()},
              std::pair{"keepalives_interval", intervalo.constData()},
              std::pair{"keepalives_count", "3"},
              std::pair{"tcp_user_timeout", limiteMs.constData()}}) {
            chaves.push_back(chave);
            valores.push_back(valor);
        }
    }
    // PQconnectdbParams reads both arrays up to a null entry.
    chaves.push_back(nullptr);
    valores.push_back(nullptr);
    // expand_dbname 0 keeps the banco value from being read as a connection string.
    PgConnPtr conn(PQconnectdbParams(chaves.data(), valores.data(), 0));
    // On either failure, conn's deleter frees the handle as falha throws.
    if (!conn) falha(ConnectionError(QStringLiteral("Sem memória para a conexão")));
    if (PQstatus(conn.get()) != CONNECTION_OK) falha(ConnectionError(mensagemDe(conn.get())));
    // The empty notice processor discards server notices and warnings instead of letting libpq
    // print them.
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    // An SQL_ASCII database passes bytes through unchecked; the client then
    // speaks the legacy codec so the server neither converts nor rejects them.
    const char* servidor = PQparameterStatus(conn.get(), "server_encoding");
    const CodificacaoTexto codificacao =
        codificacaoDoServidor(QByteArray(servidor ? servidor : ""), parametros_.codificacaoLegada);
    // UTF8 is already the client encoding requested above, so only the other codecs need a switch.
    if (codificacao != CodificacaoTexto::Utf8 &&
        PQsetClientEncoding(conn.get(), nomePostgres(codificacao).constData()) != 0)
        falha(ConnectionError(mensagemDe(conn.get())));
    // Stored only after every step succeeded, so a failed connect never installs a half-set
    // handle.
    impl_->codificacao = codificacao;
    impl_->conn = std::move(conn);
}

std::chrono::milliseconds Connection::esperaDoComando() const {
    const QElapsedTimer& t = impl_->desdeOComando;
    // Zero before the first statement, while the timer was never started.
    return std::chrono::milliseconds(t.isValid() ? t.elapsed() : 0);
}

// Order matters: pending work may use the connection, so it runs first. A lost transaction is
// refused before any reconnect. The wait timer starts before a reconnect, so connect time counts
// in esperaDoComando.
void Connection::garanteConexao() {
    concluiAntesDoUso();
    if (impl_->transacaoPerdida)
        falha(ConnectionError(
            QStringLiteral("A conexão caiu com uma transação aberta; a transação foi perdida")));
    impl_->desdeOComando.start();
    // A handle that exists and was not seen dropped is used as it is.
    if (impl_->conn && !caiuEnquantoOcioso(impl_->conn.get())) return;
    // The handle is dropped and the flag set, so every later call fails at the transacaoPerdida
    // check above instead of reconnecting.
    if (impl_->conn && impl_->emTransacao) {
        // Reopening here would run the rest of the transaction's statements
        // on their own, without the ones the server just threw away.
        impl_->transacaoPerdida = true;
        const QString motivo = mensagemDe(impl_->conn.get());
        impl_->conn.reset();
        falha(ConnectionError(
            QStringLiteral("A conexão caiu com uma transação aberta; a transação foi perdida: ") +
            motivo));
    }
    // Reopening is safe in both modes: a drop seen while idle means the next
    // statement was never sent. A connection kept open for the whole run would
    // otherwise fail every later statement after one server restart.
    conecta();
}

// A missing or failed handle leaves the flag as it was.
void Connection::atualizaTransacao() {
    PGconn* conn = impl_->conn.get();
    if (!conn || PQstatus(conn) != CONNECTION_OK) return;
    switch (PQtransactionStatus(conn)) {
    case PQTRANS_IDLE:
        impl_->emTransacao = false;
        break;
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
        impl_->emTransacao = true;
        break;
    default: // a command still running (a COPY, say)
        break;
    }
}

Result Connection::criaResultado(void* resultado) const {
    return Result(static_cast<PGresult*>(resultado), codificacaoDoCliente(impl_->conn.get()));
}

// A value that cannot become text is raised again through falha, like every other failure here.
std::vector<QByteArray> Connection::textosDosValores(const std::vector<QVariant>& valores) {
    const CodificacaoTexto codificacao = codificacaoDoCliente(impl_->conn.get());
    std::vector<QByteArray> textos;
    textos.reserve(valores.size());
    try {
        for (const QVariant& v : valores)
            textos.push_back(textoDoParametro(v, codificacao));
    } catch (const ErroValorInvalido& e) {
        falha(e);
    }
    return textos;
}

// Takes ownership of the raw result. The transaction flag is refreshed before the outcome is
// looked at, so a failed statement still marks the transaction as aborted.
Result Connection::confere(void* bruto) {
    PgResultPtr resultado(static_cast<PGresult*>(bruto));
    atualizaTransacao();
    if (resultado && deuCerto(resultado.get())) {
        // Cached table descriptions may be stale after this statement, so the whole cache is
        // dropped.
        if (mudaEsquema(PQcmdStatus(resultado.get()))) impl_->tabelas.clear();
        return criaResultado(resultado.release());
    }
    // A null result (no answer at all) also goes here.
    ConexaoInterna::falhaResultado(*this, resultado.get());
}

QByteArray Connection::codifica(const QString& texto) {
    QByteArray bytes;
    const CodificacaoTexto codificacao = codificacaoDoCliente(impl_->conn.get());
    // The error text quotes at most the first 200 characters of the input.
    if (!codificaTexto(codificacao, texto, &bytes))
        // The server's own code for a character the other encoding lacks.
        falha(SqlError(QStringLiteral("Texto com caractere sem equivalente em %1: %2")
                           .arg(QString::fromLatin1(nomePostgres(codificacao)), texto.left(200)),
                       QStringLiteral("22P05")));
    return bytes;
}

// The answer is ignored apart from refreshing the transaction flag; still, it is one wait, so it
// is counted.
void Connection::apagaNoServidor(const QByteArray& nome) {
    // Best effort: inside a failed transaction the server refuses, and the
    // statement then lives on until the session ends.
    ++impl_->contadores.idas;
    PgResultPtr r(PQexec(impl_->conn.get(), QByteArray("deallocate " + nome).constData()));
    atualizaTransacao();
}

// Each preparation gets a fresh server name. No parameter types are given, so the server infers
// them.
Preparada Connection::preparaNoServidor(const QString& chave, Preparada nova) {
    nova.nome = impl_->preparadas.proximoNome();
    const QByteArray texto = codifica(nova.sql);
    ++impl_->contadores.idas;
    // confere raises on failure before the cache is touched, so text that fails to prepare is
    // never cached.
    confere(PQprepare(impl_->conn.get(), nova.nome.constData(), texto.constData(), 0, nullptr));
    // Storing may push older entries out; each one is deallocated on the server.
    for (const QByteArray& saiu : impl_->preparadas.guarda(chave, nova))
        apagaNoServidor(saiu);
    return nova;
}

// A cache hit costs no server trip.
Connection::Preparo Connection::preparada(const QString& chave, const QString& sql, bool nomeado) {
    if (std::optional<Preparada> achada = impl_->preparadas.procura(chave)) return {chave, *achada};
    Preparada nova;
    // Named mode rewrites `:name` placeholders and keeps the names in placeholder order. The 'N'
    // and 'P' key prefixes keep the same text in the two modes apart.
    if (nomeado) {
        ParsedQuery consulta = ParseNamedParameters(sql);
        nova.sql = std::move(consulta.sql);
        nova.nomes = std::move(consulta.names);
    } else {
        nova.sql = sql;
    }
    return {chave, preparaNoServidor(chave, std::move(nova))};
}

// Parameters go as text, with a null QByteArray sent as NULL, and results come back as text.
// ponteiros points into textos, which lives until both sends are done.
Result Connection::executaPreparada(const Preparo& preparo, const std::vector<QVariant>& valores) {
    const std::vector<QByteArray> textos = textosDosValores(valores);
    std::vector<const char*> ponteiros;
    for (const QByteArray& t : textos)
        ponteiros.push_back(t.isNull() ? nullptr : t.constData());
    auto envia = [&](const Preparada& p) {
        ++impl_->contadores.comandos;
        ++impl_->contadores.idas;
        return PgResultPtr(PQexecPrepared(impl_->conn.get(), p.nome.constData(),
                                          int(ponteiros.size()), ponteiros.data(), nullptr, nullptr,
                                          0));
    };
    PgResultPtr resultado = envia(preparo.preparada);
    const char* estado =
        resultado ? PQresultErrorField(resultado.get(), PG_DIAG_SQLSTATE) : nullptr;
    // The flag is refreshed first, because a failure inside a transaction leaves it aborted and a
    // resend there would fail too. The retry happens at most once; a second failure is raised by
    // confere.
    if (estado && qstrcmp(estado, "0A000") == 0) {
        atualizaTransacao();
        if (!impl_->emTransacao) {
            // A table changed shape since the statement was prepared ("cached
            // plan must not change result type"). Nothing ran and no
            // transaction is open, so prepare it again and send it once more.
            impl_->preparadas.esquece(preparo.chave);
            impl_->tabelas.clear();
            apagaNoServidor(preparo.preparada.nome);
            // preparaNoServidor gives the statement a new name before it is sent again.
            resultado = envia(preparaNoServidor(preparo.chave, preparo.preparada));
        }
    }
    return confere(resultado.release());
}

Result Connection::executa(const QString& sql, const Params& parametros) {
    // The connection is ensured before the prepare, which uses the handle directly.
    garanteConexao();
    const Preparo preparo = preparada(QLatin1Char('N') + sql, sql, true);
    return executaPreparada(preparo, valoresDosNomes(preparo.preparada.nomes, parametros));
}

// Only the names the statement uses are looked up, so extra parameters are ignored. A missing one
// raises UsageError before anything is sent.
std::vector<QVariant> Connection::valoresDosNomes(const std::vector<QString>& nomes,
                                                  const Params& parametros) {
    std::vector<QVariant> valores;
    valores.reserve(nomes.size());
    for (const QString& nome : nomes) {
        if (!parametros.contem(nome))
            falha(UsageError(QStringLiteral("Parâmetro sem valor: %1").arg(nome)));
        valores.push_back(parametros.valor(nome));
    }
    return valores;
}

Result Connection::executaPosicional(const QString& sql, const std::vector<QVariant>& valores) {
    garanteConexao();
    return executaPreparada(preparada(QLatin1Char('P') + sql, sql, false), valores);
}

Result Connection::executaSimples(const QString& sql) {
    garanteConexao();
    const QByteArray texto = codifica(sql);
    ++impl_->contadores.comandos;
    ++impl_->contadores.idas;
    // libpq returns the result of the last statement of a script.
    return confere(PQexec(impl_->conn.get(), texto.constData()));
}

// Uses the same cache key as executa, so a later executa of this text reuses the preparation. The
// describe counts as a wait, not a statement.
Result Connection::descreve(const QString& sql) {
    garanteConexao();
    const Preparo preparo = preparada(QLatin1Char('N') + sql, sql, true);
    ++impl_->contadores.idas;
    return confere(PQdescribePrepared(impl_->conn.get(), preparo.preparada.nome.constData()));
}

// Descriptions are shared pointers, so a caller keeps its copy after confere or a retry clears the
// cache.
std::shared_ptr<const DescricaoTabela> Connection::descricaoTabela(const QString& tabela) {
    garanteConexao();
    if (const auto it = impl_->tabelas.constFind(tabela); it != impl_->tabelas.constEnd())
        return it.value();
    auto descricao = std::make_shared<const DescricaoTabela>(leDescricaoTabela(*this, tabela));
    impl_->tabelas.insert(tabela, descricao);
    return descricao;
}

void Connection::abreTransacao() {
    garanteConexao();
    // A lost transaction never gets here, because garanteConexao already raised.
    if (impl_->emTransacao)
        falha(UsageError(QStringLiteral("Já há uma transação aberta em %1").arg(nome_)));
    executaSimples(QStringLiteral("begin"));
}

void Connection::confirmaTransacao() {
    garanteConexao();
    if (!impl_->emTransacao)
        falha(UsageError(QStringLiteral("Nenhuma transação aberta em %1").arg(nome_)));
    // Example: one statement failed after begin; the status is PQTRANS_INERROR, so this rolls back
    // and raises 25P02 instead of sending commit.
    if (PQtransactionStatus(impl_->conn.get()) == PQTRANS_INERROR) {
        // The server would answer COMMIT with a silent ROLLBACK.
        executaSimples(QStringLiteral("rollback"));
        falha(SqlError(QStringLiteral("Transação desfeita: um comando dentro dela falhou"),
                       QStringLiteral("25P02")));
    }
    executaSimples(QStringLiteral("commit"));
}

// Skips garanteConexao, so it neither reconnects nor is refused by a lost transaction; pending
// work still runs first.
void Connection::desfazTransacao() {
    concluiAntesDoUso();
    PGconn* conn = impl_->conn.get();
    if (impl_->transacaoPerdida || !conn || caiuEnquantoOcioso(conn)) {
        // The server threw the transaction away with the session.
        const bool aberta = impl_->emTransacao || impl_->transacaoPerdida;
        impl_->transacaoPerdida = false;
        impl_->emTransacao = false;
        // The handle is dropped only when a transaction was open, so the next use reconnects.
        if (aberta) impl_->conn.reset();
        return;
    }
    try {
        executaSimples(QStringLiteral("rollback"));
    } catch (const ConnectionError&) {
        impl_->transacaoPerdida = false;
        impl_->emTransacao = false;
        impl_->conn.reset();
        throw;
    }
}

} // namespace qv::db
