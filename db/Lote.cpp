#include "db/Lote.h"

#include "db/CachePreparadas.h"
#include "db/Connection.h"
#include "db/PgHandles.h"
#include "db/RespostaServidor.h"
#include "platform/EsperaSocket.h"

#include <QSet>
#include <algorithm>

namespace qv::db {

namespace {
// With both sides writing and neither reading, the socket buffers fill and
// the two wait on each other; so write without blocking and take in what the
// server answers meanwhile.
bool descarrega(PGconn* conn) {
    for (;;) {
        const int r = PQflush(conn);
        if (r == 0) return true;
        if (r < 0) return false;
        const auto pronto = esperaSocket(PQsocket(conn), true, -1);
        if (!pronto) return false;
        if (pronto->leitura && PQconsumeInput(conn) == 0) return false;
    }
}

// Leaves pipeline mode whatever happened, reading out the answers still due.
struct Pipeline {
    PGconn* conn = nullptr;
    int sincronias = 0; // sync points sent and not yet read back
    Pipeline() = default;
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() {
        if (!conn) return;
        PQsetnonblocking(conn, 0);
        while (sincronias > 0 && PQstatus(conn) == CONNECTION_OK) {
            PGresult* r = PQgetResult(conn);
            if (!r) continue;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) --sincronias;
            PQclear(r);
        }
        PQexitPipelineMode(conn);
    }
};

} // namespace

// A batch written and not yet read back.
struct Lote::Pendente {
    Comandos comandos;
    Sincronia sincronia = Sincronia::PorComando;
    bool emTransacao = false; // when it was written
    int tamanho = 0;
    quint64 sessao = 0;
    Pipeline pipeline;
};

Lote::Lote(Connection& conexao, Sincronia sincronia) : conexao_(conexao), sincronia_(sincronia) {}

Lote::~Lote() {
    // A session closed meanwhile took its answers with it.
    if (pendente_ && !sessaoViva(*pendente_)) pendente_->pipeline.conn = nullptr;
}

bool Lote::sessaoViva(const Pendente& pendente) {
    return ConexaoInterna::daSessao(conexao_, pendente.sessao) == pendente.pipeline.conn;
}

int Lote::adiciona(const QString& sql, const Params& parametros) {
    comandos_.emplace_back(sql, parametros);
    return int(comandos_.size()) - 1;
}

std::vector<ResultadoLote> Lote::envia() {
    enviaSemEsperar();
    return recebe();
}

void Lote::enviaSemEsperar() {
    if (pendente_)
        ConexaoInterna::falhaUso(conexao_, QStringLiteral("Lote enviado e ainda não lido"));
    Comandos comandos = std::move(comandos_);
    comandos_.clear();
    if (comandos.empty()) return;
    // Every statement must still be prepared when the batch is sent: more
    // distinct texts than the cache holds would push the first ones out.
    QSet<QString> textos;
    for (const auto& comando : comandos)
        textos.insert(comando.first);
    if (textos.size() > CachePreparadas::kLimite)
        ConexaoInterna::falhaUso(conexao_,
                                 QStringLiteral("Lote com %1 comandos distintos; o limite é %2")
                                     .arg(textos.size())
                                     .arg(CachePreparadas::kLimite));
    pendente_ = escreve(std::move(comandos), sincronia_);
}

std::vector<ResultadoLote> Lote::recebe() {
    if (!pendente_) return {};
    std::unique_ptr<Pendente> pendente = std::move(pendente_);
    if (!sessaoViva(*pendente)) {
        pendente->pipeline.conn = nullptr;
        ConexaoInterna::falhaConexao(
            conexao_, QStringLiteral("A conexão foi fechada antes de o lote enviado ser lido"));
    }
    if (pendente->sincronia == Sincronia::PorComando) return le(*pendente, true);

    std::vector<ResultadoLote> saida = le(*pendente, false);
    const auto recusa =
        std::find_if(saida.begin(), saida.end(), [](const ResultadoLote& r) { return !r.ok(); });
    if (recusa == saida.end()) return saida;
    const bool emTransacao = pendente->emTransacao;
    Comandos comandos = std::move(pendente->comandos);
    pendente.reset(); // out of pipeline mode before anything else is sent
    // The server undid the whole unit: nothing of it happened.
    if (!emTransacao && !conexao_.emTransacao())
        return enviaComo(std::move(comandos), Sincronia::PorComando, true);
    ConexaoInterna::notifica(conexao_, *recusa->erro);
    return saida;
}

std::vector<ResultadoLote> Lote::enviaComo(Comandos comandos, Sincronia sincronia, bool avisa) {
    const std::unique_ptr<Pendente> pendente = escreve(std::move(comandos), sincronia);
    return le(*pendente, avisa);
}

std::unique_ptr<Lote::Pendente> Lote::escreve(Comandos comandos, Sincronia sincronia) {
    const bool porComando = sincronia == Sincronia::PorComando;
    // Prepared outside the pipeline, through the connection's cache. A
    // reconnect half-way empties that cache, so prepare again in the new session.
    PGconn* conn = nullptr;
    std::vector<ConexaoInterna::Comando> prontos;
    for (int tentativa = 0; tentativa < 2 && !conn; ++tentativa) {
        conn = ConexaoInterna::nativa(conexao_);
        const quint64 sessao = ConexaoInterna::sessao(conexao_);
        prontos.clear();
        for (const auto& [sql, parametros] : comandos)
            prontos.push_back(ConexaoInterna::comando(conexao_, sql, parametros));
        if (ConexaoInterna::daSessao(conexao_, sessao) != conn) conn = nullptr;
    }
    if (!conn) ConexaoInterna::falhaConexao(conexao_, ConexaoInterna::mensagem(conexao_));

    auto pendente = std::make_unique<Pendente>();
    pendente->sincronia = sincronia;
    pendente->emTransacao = conexao_.emTransacao();
    pendente->tamanho = int(prontos.size());
    pendente->sessao = ConexaoInterna::sessao(conexao_);
    if (PQenterPipelineMode(conn) != 1)
        ConexaoInterna::falhaConexao(conexao_, ConexaoInterna::mensagem(conexao_));
    Pipeline& pipeline = pendente->pipeline;
    pipeline.conn = conn;
    PQsetnonblocking(conn, 1);
    auto falhaEnvio = [&] {
        ConexaoInterna::falhaConexao(conexao_, ConexaoInterna::mensagem(conexao_));
    };
    for (size_t i = 0; i < prontos.size(); ++i) {
        const std::vector<const char*> valores = prontos[i].ponteiros();
        if (PQsendQueryPrepared(conn, prontos[i].nome.constData(), int(valores.size()),
                                valores.data(), nullptr, nullptr, 0) != 1)
            falhaEnvio();
        if (porComando) {
            // Each statement its own implicit transaction: a refusal does not skip the ones after
            // it.
            if (PQpipelineSync(conn) != 1) falhaEnvio();
            ++pipeline.sincronias;
        }
        if ((porComando || i % 64 == 63) && !descarrega(conn)) falhaEnvio();
    }
    if (!porComando) {
        if (PQpipelineSync(conn) != 1) falhaEnvio();
        ++pipeline.sincronias;
    }
    if (!descarrega(conn)) falhaEnvio();
    PQsetnonblocking(conn, 0);
    ConexaoInterna::conta(conexao_, int(prontos.size()), 1);
    pendente->comandos = std::move(comandos);
    return pendente;
}

std::vector<ResultadoLote> Lote::le(Pendente& pendente, bool avisa) {
    const bool porComando = pendente.sincronia == Sincronia::PorComando;
    PGconn* conn = pendente.pipeline.conn;
    auto leSincronia = [&] {
        for (;;) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                if (PQstatus(conn) != CONNECTION_OK) return;
                continue;
            }
            const bool ponto = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (ponto) {
                --pendente.pipeline.sincronias;
                return;
            }
        }
    };
    std::vector<ResultadoLote> saida;
    saida.reserve(size_t(pendente.tamanho));
    for (int i = 0; i < pendente.tamanho; ++i) {
        PgResultPtr principal;
        // The statement's result, then a null; by statement, its sync point.
        for (;;) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                if (principal || PQstatus(conn) != CONNECTION_OK) break;
                continue;
            }
            if (!principal)
                principal.reset(r);
            else
                PQclear(r);
        }
        if (porComando) leSincronia();
        if (!principal || ConexaoInterna::conexaoPerdida(conexao_, principal.get()))
            ConexaoInterna::falhaResultado(conexao_, principal.get());
        ResultadoLote r;
        if (PQresultStatus(principal.get()) == PGRES_PIPELINE_ABORTED)
            r.erro = SqlError(
                QStringLiteral("Comando não executado: um comando anterior do lote falhou"),
                QStringLiteral("25P02"));
        else if (deuCerto(principal.get()))
            r.resultado = ConexaoInterna::resultado(conexao_, principal.release());
        else
            r.erro = ConexaoInterna::erroSql(conexao_, principal.get(), avisa);
        saida.push_back(std::move(r));
    }
    if (!porComando) leSincronia();
    ConexaoInterna::atualizaTransacao(conexao_);
    return saida;
}

} // namespace qv::db
