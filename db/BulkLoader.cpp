/*
 * Streams rows into a table with PostgreSQL's COPY FROM STDIN, either one row at a time through
 * adiciona or straight from another connection's COPY TO STDOUT in copiaEntre. Rows are turned
 * into COPY text, collected in pendente_ and sent by envia in blocks of at least kTamanhoBloco
 * bytes; finaliza sends what is left, ends the copy and raises the first failed result. Each send
 * first fetches the native handle for the session recorded at construction, so a reconnect in
 * between is treated as a lost load. When an exception leaves early, the destructors of
 * LeituraCopy, BulkLoader and CodificacaoDaCopia drain the source, abort the load and reset the
 * client encoding.
 */
#include "db/BulkLoader.h"

#include "db/ClasseTipo.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/DescricaoTabela.h"
#include "db/ErroValorInvalido.h"
#include "db/Identificador.h"
#include "db/PgHandles.h"

namespace qv::db {

namespace {
// Send threshold for pendente_, in bytes (262144). Smaller buffers wait for more rows unless
// finaliza forces them out.
constexpr int kTamanhoBloco = 256 * 1024;

// Drains the results that end a COPY; the first failed one, if any.
PgResultPtr primeiroErro(PGconn* conn) {
    PgResultPtr erro;
    // PQgetResult must be read until it returns null, or the connection cannot take the next
    // command. Only the first failed result is kept; the rest are freed as r leaves scope.
    while (PGresult* bruto = PQgetResult(conn)) {
        PgResultPtr r(bruto);
        if (!erro && PQresultStatus(bruto) != PGRES_COMMAND_OK) erro = std::move(r);
    }
    return erro;
}

// Sends a COPY statement and checks that the server entered the copy.
PGconn* abreCopy(Connection& conexao, const QString& sql, ExecStatusType esperado) {
    PGconn* conn = ConexaoInterna::nativa(conexao);
    const QByteArray texto = ConexaoInterna::codifica(conexao, sql);
    ConexaoInterna::conta(conexao, 1, 1);
    PgResultPtr r(PQexec(conn, texto.constData()));
    // A null result, or any status other than the expected PGRES_COPY_OUT or PGRES_COPY_IN, means
    // the server did not enter the copy. The transaction state is refreshed before the failure is
    // reported.
    if (!r || PQresultStatus(r.get()) != esperado) {
        ConexaoInterna::atualizaTransacao(conexao);
        ConexaoInterna::falhaResultado(conexao, r.get());
    }
    // Returned so the caller reads or writes the copy on the same native handle.
    return conn;
}

// The reading side of a copy; whatever is left is read out so that the
// connection stays usable after a failure on the writing side.
struct LeituraCopy {
    PGconn* conn;
    // Set by copiaEntre once PQgetCopyData has reported the end, so the destructor does not read
    // again.
    bool terminada = false;
    // Runs when copiaEntre leaves before the end, for example when the loader throws mid-stream.
    // It reads every remaining row with a blocking PQgetCopyData and then drains the final
    // results.
    ~LeituraCopy() {
        if (terminada) return;
        char* buf = nullptr;
        while (PQgetCopyData(conn, &buf, 0) > 0)
            PQfreemem(buf);
        while (PGresult* x = PQgetResult(conn))
            PQclear(x);
    }
};

// COPY moves bytes. When one side reads its text with the legacy codec and
// the other does not, the side whose server converts speaks the legacy codec
// for the copy, and the server turns the bytes into its own encoding.
class CodificacaoDaCopia {
public:
    // Example: the source is SQL_ASCII read as Windows1252 and the destination is Utf8.
    // origemLegada is true, so the destination session gets client_encoding WIN1252 and takes the
    // source's raw bytes in that codec. If the converting side is itself SQL_ASCII, the server
    // would not convert, so the copy is refused.
    CodificacaoDaCopia(Connection& origem, Connection& destino) {
        // Same codec on both sides: bytes pass unchanged and lado_ stays null, so the destructor
        // does nothing.
        if (origem.codificacao() == destino.codificacao()) return;
        const bool origemLegada = origem.codificacao() != CodificacaoTexto::Utf8;
        Connection& converte = origemLegada ? destino : origem;
        const Connection& legada = origemLegada ? origem : destino;
        if (ConexaoInterna::servidorSqlAscii(converte))
            ConexaoInterna::falhaUso(
                converte,
                QStringLiteral("Cópia entre bancos SQL_ASCII lidos em codificações diferentes"));
        converte.executaSimples(QStringLiteral("set client_encoding to '%1'")
                                    .arg(QString::fromLatin1(nomePostgres(legada.codificacao()))));
        lado_ = &converte;
        // Lets the destructor check that the handle still belongs to the session whose encoding
        // was changed.
        sessao_ = ConexaoInterna::sessao(converte);
    }
    ~CodificacaoDaCopia() {
        if (!lado_) return;
        // Inside a failed transaction the server refuses; its rollback undoes
        // the change anyway.
        PGconn* conn = ConexaoInterna::daSessao(*lado_, sessao_);
        // PQsetClientEncoding is a C call and does not throw, which a destructor needs. It puts
        // back the name of the connection's own codec.
        if (conn && PQstatus(conn) == CONNECTION_OK)
            PQsetClientEncoding(conn, nomePostgres(lado_->codificacao()).constData());
    }
    CodificacaoDaCopia(const CodificacaoDaCopia&) = delete;
    CodificacaoDaCopia& operator=(const CodificacaoDaCopia&) = delete;

private:
    Connection* lado_ = nullptr;
    quint64 sessao_ = 0;
};

struct ParColunas {
    QStringList origem;
    QStringList destino;
};

// Pairs the query's columns with the table's by name, each spelled as its
// own side has it.
ParColunas pareiaColunas(Connection& origem, const QString& consulta, Connection& destino,
                         const QString& tabela, QStringList colunasDestino,
                         QStringList colunasOrigem) {
    // The query is described without being run, to learn its column names. The spelling each side
    // reports is kept, so the generated SQL quotes every name exactly as that side has it.
    const Result daConsulta = origem.descreve(consulta);
    const auto daTabela = destino.descricaoTabela(tabela);
    ParColunas par;
    // With no lists, the table's column order drives the pairing and table columns missing from
    // the query are skipped. For example, a table (id, nome, obs) and a query giving nome, id
    // yield [id, nome].
    if (colunasDestino.isEmpty() && colunasOrigem.isEmpty()) {
        for (const ColunaTabela& coluna : daTabela->colunas) {
            const int i = daConsulta.indiceColuna(coluna.nome);
            if (i < 0) continue;
            par.origem << daConsulta.nomeColuna(i);
            par.destino << coluna.nome;
        }
        if (par.destino.isEmpty())
            ConexaoInterna::falhaUso(
                destino, QStringLiteral("Nenhuma coluna da consulta existe em %1").arg(tabela));
        return par;
    }
    if (colunasOrigem.isEmpty()) colunasOrigem = colunasDestino;
    if (colunasDestino.isEmpty()) colunasDestino = colunasOrigem;
    // Checked after the copying above, so only two explicit lists can differ; three source names
    // for two destination names fails here.
    if (colunasOrigem.size() != colunasDestino.size())
        ConexaoInterna::falhaUso(destino, QStringLiteral("%1 colunas de origem para %2 de destino")
                                              .arg(colunasOrigem.size())
                                              .arg(colunasDestino.size()));
    for (qsizetype k = 0; k < colunasOrigem.size(); ++k) {
        const int i = daConsulta.indiceColuna(colunasOrigem[k]);
        if (i < 0)
            ConexaoInterna::falhaUso(
                origem, QStringLiteral("Coluna inexistente na consulta: %1").arg(colunasOrigem[k]));
        const int j = daTabela->indice(colunasDestino[k]);
        if (j < 0)
            ConexaoInterna::falhaUso(
                destino,
                QStringLiteral("Coluna inexistente em %1: %2").arg(tabela, colunasDestino[k]));
        par.origem << daConsulta.nomeColuna(i);
        par.destino << daTabela->colunas[size_t(j)].nome;
    }
    return par;
}

// Doubles backslash, COPY's escape character, and escapes newline, carriage return and tab, which
// would otherwise end the row or the field. Every other byte, including those of multibyte text,
// passes through unchanged.
void escapaCampo(QByteArray& saida, const QByteArray& campo) {
    for (char c : campo) {
        switch (c) {
        case '\\':
            saida.append("\\\\");
            break;
        case '\n':
            saida.append("\\n");
            break;
        case '\r':
            saida.append("\\r");
            break;
        case '\t':
            saida.append("\\t");
            break;
        default:
            saida.append(c);
        }
    }
}
} // namespace

// Order matters: columns are paired before any COPY starts, the encoding is set before either COPY
// opens, and the destination COPY opens before the source. Destructors then run in reverse: the
// source is drained, the load is aborted and the encoding is reset.
long long BulkLoader::copiaEntre(Connection& origem, const QString& consulta, Connection& destino,
                                 const QString& tabela, QStringList colunasDestino,
                                 QStringList colunasOrigem) {
    const ParColunas colunas = pareiaColunas(origem, consulta, destino, tabela,
                                             std::move(colunasDestino), std::move(colunasOrigem));
    const CodificacaoDaCopia codificacao(origem, destino);
    BulkLoader carga(destino, tabela, colunas.destino);
    // The query is wrapped so that only the paired columns leave, in the same order as
    // colunas.destino in the target list.
    LeituraCopy leitura{abreCopy(origem,
                                 QStringLiteral("copy (select %1 from (%2) q) to stdout")
                                     .arg(citaIdentificadores(colunas.origem), consulta),
                                 PGRES_COPY_OUT)};
    for (;;) {
        char* buf = nullptr;
        // Blocking read (async flag 0): each call yields one row; -1 means the copy ended and -2
        // means an error. Both end the loop, and an error surfaces through the results.
        const int n = PQgetCopyData(leitura.conn, &buf, 0);
        if (n < 0) break;
        std::unique_ptr<char, PgMemDeleter> dono(buf);
        // Each buffer is one row already in COPY text format, passed on unchanged with a count of
        // one; dono frees it after the call.
        carga.adicionaTexto(buf, n, 1);
    }
    leitura.terminada = true;
    // A failing source leaves the load open: the loader's destructor aborts
    // it, so nothing of a partial source reaches the table.
    if (PgResultPtr erro = primeiroErro(leitura.conn))
        ConexaoInterna::falhaResultado(origem, erro.get());
    // A broken connection may leave no failed result behind, so its status is checked as well.
    if (PQstatus(leitura.conn) != CONNECTION_OK)
        ConexaoInterna::falhaConexao(origem, ConexaoInterna::mensagem(origem));
    ConexaoInterna::atualizaTransacao(origem);
    // The count returned is the number of rows read from the source.
    return carga.finaliza();
}

BulkLoader::BulkLoader(Connection& destino, const QString& tabela, const QStringList& colunas)
    : destino_(destino), colunas_(int(colunas.size())) {
    abreCopy(destino_,
             QStringLiteral("copy %1 (%2) from stdin")
                 .arg(citaIdentificador(tabela), citaIdentificadores(colunas)),
             PGRES_COPY_IN);
    // Taken after the COPY has started, so every later step can confirm it still talks to the same
    // session.
    sessao_ = ConexaoInterna::sessao(destino_);
    aberto_ = true;
}

BulkLoader::~BulkLoader() {
    if (!aberto_) return;
    // A handle of an earlier session is gone with it: nothing to end there.
    PGconn* conn = ConexaoInterna::daSessao(destino_, sessao_);
    if (!conn) return;
    // Ending with an error message makes the server fail the COPY, so rows already sent are not
    // stored. The results are then drained so the connection can take the next command.
    PQputCopyEnd(conn, "carga abandonada");
    while (PGresult* x = PQgetResult(conn))
        PQclear(x);
    ConexaoInterna::atualizaTransacao(destino_);
}

// Example: values {1, null, text a-tab-b} give 1, tab, \N, tab, a\tb, newline. Null is told apart
// by textoDoParametro's null result, not by an empty one.
QByteArray BulkLoader::linhaCopy(const std::vector<QVariant>& linha, CodificacaoTexto codificacao) {
    QByteArray saida;
    for (size_t i = 0; i < linha.size(); ++i) {
        if (i > 0) saida.append('\t');
        const QByteArray texto = textoDoParametro(linha[i], codificacao);
        if (texto.isNull())
            saida.append("\\N");
        else
            escapaCampo(saida, texto);
    }
    saida.append('\n');
    return saida;
}

void BulkLoader::adiciona(const std::vector<QVariant>& linha) {
    if (!aberto_) ConexaoInterna::falhaUso(destino_, QStringLiteral("Carga já finalizada"));
    // Each row must carry exactly the column count named at construction.
    if (int(linha.size()) != colunas_)
        ConexaoInterna::falhaUso(
            destino_,
            QStringLiteral("Linha com %1 valores para %2 colunas").arg(linha.size()).arg(colunas_));
    QByteArray texto;
    // A value that cannot be written is handed to notifica and then rethrown. aberto_ is
    // untouched, so later rows can still be added or the load finished.
    try {
        texto = linhaCopy(linha, destino_.codificacao());
    } catch (const ErroValorInvalido& e) {
        ConexaoInterna::notifica(destino_, e);
        throw;
    }
    adicionaTexto(texto.constData(), int(texto.size()), 1);
}

// linhas is the number of rows the text holds. It is added to linhas_ for finaliza's return value.
void BulkLoader::adicionaTexto(const char* dados, int tamanho, long long linhas) {
    pendente_.append(dados, tamanho);
    linhas_ += linhas;
    envia(false);
}

void BulkLoader::envia(bool forca) {
    // Without forca, a buffer under 262144 bytes waits. An empty buffer is never sent, even when
    // forced.
    if (pendente_.isEmpty() || (!forca && pendente_.size() < kTamanhoBloco)) return;
    PGconn* conn = ConexaoInterna::daSessao(destino_, sessao_);
    // A null handle means the connection reconnected after the COPY began. aberto_ goes false, so
    // adiciona and finaliza then report the load as finished.
    if (!conn) {
        aberto_ = false;
        ConexaoInterna::falhaConexao(
            destino_,
            QStringLiteral("A conexão foi reaberta durante a carga; a carga foi perdida"));
    }
    // In blocking mode, PQputCopyData returns 1 once the data is queued; any other value is
    // treated as a connection failure.
    if (PQputCopyData(conn, pendente_.constData(), int(pendente_.size())) != 1)
        ConexaoInterna::falhaConexao(destino_, ConexaoInterna::mensagem(destino_));
    pendente_.clear();
}

long long BulkLoader::finaliza() {
    if (!aberto_) ConexaoInterna::falhaUso(destino_, QStringLiteral("Carga já finalizada"));
    envia(true);
    PGconn* conn = ConexaoInterna::daSessao(destino_, sessao_);
    // Cleared before any failure can be raised, so the destructor never tries to end a finish that
    // already failed.
    aberto_ = false;
    if (!conn)
        ConexaoInterna::falhaConexao(
            destino_,
            QStringLiteral("A conexão foi reaberta durante a carga; a carga foi perdida"));
    if (PQputCopyEnd(conn, nullptr) != 1)
        ConexaoInterna::falhaConexao(destino_, ConexaoInterna::mensagem(destino_));
    // The transaction state is refreshed before the error is raised, so the connection reflects
    // the failed COPY.
    PgResultPtr erro = primeiroErro(conn);
    ConexaoInterna::atualizaTransacao(destino_);
    if (erro) ConexaoInterna::falhaResultado(destino_, erro.get());
    // The count is the rows added on this side, not a figure reported by the server.
    return linhas_;
}

} // namespace qv::db
