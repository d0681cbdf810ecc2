#include "db/Connection.h"

#include "db/DbError.h"
#include "db/NamedParameters.h"
#include "db/PgHandles.h"

#include <poll.h>
#include <vector>

namespace qv::db {

struct Connection::Impl {
    PgConnPtr conn;
};

struct ConexaoInterna {
    static PGconn* nativa(Connection& c) {
        c.garanteConexao();
        return c.impl_->conn.get();
    }
};

PGconn* conexaoNativa(Connection& conexao) { return ConexaoInterna::nativa(conexao); }

namespace {
QString mensagemDe(PGconn* conn) {
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// True when a connection that looks open was in fact closed by the server
// while idle: the server's goodbye (or EOF) is already waiting on the socket.
bool caiuEnquantoOcioso(PGconn* conn) {
    if (PQstatus(conn) != CONNECTION_OK) return true;
    const int sock = PQsocket(conn);
    if (sock < 0) return true;
    // A closing backend sends its FATAL and then EOF; the EOF shows only on a
    // later read, so keep reading while the socket has something.
    for (int i = 0; i < 8; ++i) {
        pollfd pfd{sock, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0) return false;
        if (pfd.revents & (POLLERR | POLLNVAL)) return true;
        if (PQconsumeInput(conn) == 0) return true;
        PQisBusy(conn); // parses what arrived
        while (PGnotify* n = PQnotifies(conn)) PQfreemem(n);
        if (PQstatus(conn) != CONNECTION_OK) return true;
    }
    return false;
}
} // namespace

template <typename Erro> void Connection::falha(const Erro& erro) {
    // The owner hears of every failure; the failing call still raises.
    if (tratadorErro_) tratadorErro_(erro);
    throw erro;
}

Connection::Connection(QString nome) : nome_(std::move(nome)), impl_(std::make_unique<Impl>()) {}
Connection::~Connection() = default;
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;

void Connection::defineParametros(const ConnectionParams& parametros) { parametros_ = parametros; }

bool Connection::conectado() const {
    return impl_->conn && PQstatus(impl_->conn.get()) == CONNECTION_OK;
}

void Connection::desconecta() { impl_->conn.reset(); }

void Connection::conecta() {
    impl_->conn.reset();
    const QByteArray host = parametros_.servidor.toUtf8();
    const QByteArray port = QByteArray::number(parametros_.porta);
    const QByteArray db = parametros_.banco.toUtf8();
    const QByteArray user = parametros_.usuario.toUtf8();
    const QByteArray password = parametros_.senha.toUtf8();
    const QByteArray app = parametros_.nomeAplicacao.toUtf8();
    // libpq rounds anything below 2 up to 2 seconds.
    const QByteArray timeout = QByteArray::number(std::max(parametros_.tempoLimiteSegundos, 1));
    std::vector<const char*> chaves{"host", "port", "dbname", "user", "password",
                                    "connect_timeout", "client_encoding", "options"};
    std::vector<const char*> valores{host.constData(),     port.constData(), db.constData(),
                                     user.constData(),     password.constData(),
                                     timeout.constData(),  "UTF8",
                                     "-c DateStyle=ISO -c extra_float_digits=3 -c lc_monetary=C"};
    if (!app.isEmpty()) {
        chaves.push_back("application_name");
        valores.push_back(app.constData());
    }
    chaves.push_back(nullptr);
    valores.push_back(nullptr);
    PgConnPtr conn(PQconnectdbParams(chaves.data(), valores.data(), 0));
    if (!conn) falha(ConnectionError(QStringLiteral("Sem memória para a conexão")));
    if (PQstatus(conn.get()) != CONNECTION_OK) falha(ConnectionError(mensagemDe(conn.get())));
    PQsetNoticeProcessor(conn.get(), [](void*, const char*) {}, nullptr);
    impl_->conn = std::move(conn);
}

void Connection::garanteConexao() {
    if (impl_->conn && !caiuEnquantoOcioso(impl_->conn.get())) return;
    // Reopening is safe in both modes: a drop seen while idle means the next
    // statement was never sent. A connection kept open for the whole run would
    // otherwise fail every later statement after one server restart.
    conecta();
}


Result Connection::confere(void* bruto) {
    PgResultPtr resultado(static_cast<PGresult*>(bruto));
    PGconn* conn = impl_->conn.get();
    if (!resultado) falha(ConnectionError(mensagemDe(conn)));
    switch (PQresultStatus(resultado.get())) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return Result(resultado.release());
    default:
        break;
    }
    const char* estado = PQresultErrorField(resultado.get(), PG_DIAG_SQLSTATE);
    const QString sqlState = estado ? QString::fromLatin1(estado) : QString();
    QString mensagem = QString::fromUtf8(PQresultErrorMessage(resultado.get())).trimmed();
    if (mensagem.isEmpty()) mensagem = mensagemDe(conn);
    if (PQstatus(conn) != CONNECTION_OK || sqlState.startsWith(QLatin1String("08")) ||
        sqlState.startsWith(QLatin1String("57P")))
        falha(ConnectionError(mensagem, sqlState));
    falha(SqlError(mensagem, sqlState));
}

Result Connection::executa(const QString& sql, const Params& parametros) {
    const ParsedQuery consulta = ParseNamedParameters(sql);
    if (consulta.names.empty()) return executaSimplesComParametros(consulta.sql);
    std::vector<QByteArray> textos;
    std::vector<const char*> valores;
    textos.reserve(consulta.names.size());
    for (const QString& nome : consulta.names) {
        if (!parametros.contem(nome))
            falha(UsageError(QStringLiteral("Parâmetro sem valor: %1").arg(nome)));
        textos.push_back(textoDoParametro(parametros.valor(nome)));
    }
    for (const QByteArray& t : textos) valores.push_back(t.isNull() ? nullptr : t.constData());
    garanteConexao();
    const QByteArray texto = consulta.sql.toUtf8();
    return confere(PQexecParams(impl_->conn.get(), texto.constData(), int(valores.size()), nullptr,
                                valores.data(), nullptr, nullptr, 0));
}

Result Connection::executaSimplesComParametros(const QString& sql) {
    // The extended protocol even without parameters: one statement only, and
    // typed the same way as a statement with parameters.
    garanteConexao();
    const QByteArray texto = sql.toUtf8();
    return confere(PQexecParams(impl_->conn.get(), texto.constData(), 0, nullptr, nullptr, nullptr,
                                nullptr, 0));
}

Result Connection::executaSimples(const QString& sql) {
    garanteConexao();
    const QByteArray texto = sql.toUtf8();
    return confere(PQexec(impl_->conn.get(), texto.constData()));
}

} // namespace qv::db
