#include "db/BulkLoader.h"

#include "db/ClasseTipo.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identificador.h"
#include "db/PgHandles.h"

namespace qv::db {

namespace {
constexpr int kTamanhoBloco = 256 * 1024;

QString erroDe(PGconn* conn) { return QString::fromUtf8(PQerrorMessage(conn)).trimmed(); }

// Drains the results that end a COPY and raises the first error.
void terminaComando(PGconn* conn) {
    QString erro;
    QString estado;
    while (PGresult* bruto = PQgetResult(conn)) {
        PgResultPtr r(bruto);
        if (PQresultStatus(bruto) != PGRES_COMMAND_OK && erro.isEmpty()) {
            erro = QString::fromUtf8(PQresultErrorMessage(bruto)).trimmed();
            const char* s = PQresultErrorField(bruto, PG_DIAG_SQLSTATE);
            estado = s ? QString::fromLatin1(s) : QString();
        }
    }
    if (!erro.isEmpty()) throw SqlError(erro, estado);
}

void abreCopyIn(PGconn* conn, const QString& tabela, const QStringList& colunas) {
    const QString sql = QStringLiteral("copy %1 (%2) from stdin")
                            .arg(citaIdentificador(tabela), citaIdentificadores(colunas));
    PgResultPtr r(PQexec(conn, sql.toUtf8().constData()));
    if (!r || PQresultStatus(r.get()) != PGRES_COPY_IN) {
        const char* s = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw SqlError(r ? QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed() : erroDe(conn),
                       s ? QString::fromLatin1(s) : QString());
    }
}

void poeDados(PGconn* conn, const char* dados, int tamanho) {
    if (PQputCopyData(conn, dados, tamanho) != 1) throw ConnectionError(erroDe(conn));
}

QStringList colunasDaConsulta(PGconn* conn, const QString& consulta) {
    PgResultPtr prep(PQprepare(conn, "", consulta.toUtf8().constData(), 0, nullptr));
    if (!prep || PQresultStatus(prep.get()) != PGRES_COMMAND_OK)
        throw SqlError(prep ? QString::fromUtf8(PQresultErrorMessage(prep.get())).trimmed() : erroDe(conn));
    PgResultPtr desc(PQdescribePrepared(conn, ""));
    if (!desc || PQresultStatus(desc.get()) != PGRES_COMMAND_OK) throw SqlError(erroDe(conn));
    QStringList nomes;
    for (int i = 0; i < PQnfields(desc.get()); ++i) nomes << QString::fromUtf8(PQfname(desc.get(), i));
    return nomes;
}

void escapaCampo(QByteArray& saida, const QByteArray& campo) {
    for (char c : campo) {
        switch (c) {
        case '\\': saida.append("\\\\"); break;
        case '\n': saida.append("\\n"); break;
        case '\r': saida.append("\\r"); break;
        case '\t': saida.append("\\t"); break;
        default: saida.append(c);
        }
    }
}
} // namespace

long long BulkLoader::copiaEntre(Connection& origem, const QString& consulta, Connection& destino,
                                 const QString& tabela, QStringList colunas) {
    PGconn* de = conexaoNativa(origem);
    PGconn* para = conexaoNativa(destino);
    if (colunas.isEmpty()) colunas = colunasDaConsulta(de, consulta);

    const QString sqlOrigem = QStringLiteral("copy (%1) to stdout").arg(consulta);
    PgResultPtr r(PQexec(de, sqlOrigem.toUtf8().constData()));
    if (!r || PQresultStatus(r.get()) != PGRES_COPY_OUT) {
        const char* s = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw SqlError(r ? QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed() : erroDe(de),
                       s ? QString::fromLatin1(s) : QString());
    }
    try {
        abreCopyIn(para, tabela, colunas);
    } catch (...) {
        // Leave the source connection usable: read the COPY out to its end.
        char* buf = nullptr;
        while (PQgetCopyData(de, &buf, 0) > 0) PQfreemem(buf);
        while (PGresult* x = PQgetResult(de)) PQclear(x);
        throw;
    }

    long long linhas = 0;
    QString erroOrigem;
    for (;;) {
        char* buf = nullptr;
        const int n = PQgetCopyData(de, &buf, 0);
        if (n == -1) break;
        if (n < 0) {
            erroOrigem = erroDe(de);
            break;
        }
        std::unique_ptr<char, PgMemDeleter> dono(buf);
        try {
            poeDados(para, buf, n);
        } catch (...) {
            while (PQgetCopyData(de, &buf, 0) > 0) PQfreemem(buf);
            while (PGresult* x = PQgetResult(de)) PQclear(x);
            throw;
        }
        ++linhas;
    }
    try {
        terminaComando(de);
    } catch (const DbError& e) {
        if (erroOrigem.isEmpty()) erroOrigem = e.mensagem();
    }
    if (!erroOrigem.isEmpty()) {
        // Abort the load so nothing of a partial source reaches the table.
        PQputCopyEnd(para, "origem falhou");
        try {
            terminaComando(para);
        } catch (const DbError&) {
        }
        throw SqlError(erroOrigem);
    }
    if (PQputCopyEnd(para, nullptr) != 1) throw ConnectionError(erroDe(para));
    terminaComando(para);
    return linhas;
}

BulkLoader::BulkLoader(Connection& destino, const QString& tabela, const QStringList& colunas)
    : conn_(conexaoNativa(destino)), colunas_(int(colunas.size())) {
    abreCopyIn(conn_, tabela, colunas);
    aberto_ = true;
}

BulkLoader::~BulkLoader() {
    if (!aberto_) return;
    PQputCopyEnd(conn_, "carga abandonada");
    while (PGresult* x = PQgetResult(conn_)) PQclear(x);
}

QByteArray BulkLoader::linhaCopy(const std::vector<QVariant>& linha) {
    QByteArray saida;
    for (size_t i = 0; i < linha.size(); ++i) {
        if (i > 0) saida.append('\t');
        const QByteArray texto = textoDoParametro(linha[i]);
        if (texto.isNull())
            saida.append("\\N");
        else
            escapaCampo(saida, texto);
    }
    saida.append('\n');
    return saida;
}

void BulkLoader::adiciona(const std::vector<QVariant>& linha) {
    if (!aberto_) throw UsageError(QStringLiteral("Carga já finalizada"));
    if (int(linha.size()) != colunas_)
        throw UsageError(QStringLiteral("Linha com %1 valores para %2 colunas").arg(linha.size()).arg(colunas_));
    pendente_.append(linhaCopy(linha));
    ++linhas_;
    envia(false);
}

void BulkLoader::envia(bool forca) {
    if (pendente_.isEmpty() || (!forca && pendente_.size() < kTamanhoBloco)) return;
    poeDados(conn_, pendente_.constData(), int(pendente_.size()));
    pendente_.clear();
}

long long BulkLoader::finaliza() {
    if (!aberto_) throw UsageError(QStringLiteral("Carga já finalizada"));
    envia(true);
    aberto_ = false;
    if (PQputCopyEnd(conn_, nullptr) != 1) throw ConnectionError(erroDe(conn_));
    terminaComando(conn_);
    return linhas_;
}

} // namespace qv::db
