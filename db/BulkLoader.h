#pragma once

#include "db/CodificacaoTexto.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qv::db {

class Connection;

// Loads rows into a table through COPY. Rows are streamed in chunks, so a
// table far larger than memory goes through without being held whole.
// Failures reach the connection's error event like those of any statement.
class BulkLoader {
public:
    // Streams every row of a query on one connection into a table on another,
    // columns matched by name (without regard to case): the query's column
    // colunasOrigem[i] goes to the table's colunasDestino[i]. One list alone
    // names the same columns on both sides; with neither, every column of the
    // query that the table has. Text arrives as the same characters when one
    // side is a legacy SQL_ASCII database and the other is not. Returns the
    // number of rows loaded.
    static long long copiaEntre(Connection& origem, const QString& consulta, Connection& destino,
                                const QString& tabela, QStringList colunasDestino = {},
                                QStringList colunasOrigem = {});

    // Row-by-row loading: open, add rows, finish. A reconnect of the
    // connection in between ends the load with a ConnectionError.
    BulkLoader(Connection& destino, const QString& tabela, const QStringList& colunas);
    ~BulkLoader();
    BulkLoader(const BulkLoader&) = delete;
    BulkLoader& operator=(const BulkLoader&) = delete;

    void adiciona(const std::vector<QVariant>& linha);
    long long finaliza();

    // One row in COPY's text format, ending in a newline.
    static QByteArray linhaCopy(const std::vector<QVariant>& linha,
                                CodificacaoTexto codificacao = CodificacaoTexto::Utf8);

private:
    // Rows already in COPY's text format, as the other side's COPY sends them.
    void adicionaTexto(const char* dados, int tamanho, long long linhas);
    void envia(bool forca);

    Connection& destino_;
    quint64 sessao_ = 0; // the session the COPY runs in
    int colunas_ = 0;
    QByteArray pendente_;
    long long linhas_ = 0;
    bool aberto_ = false;
};

} // namespace qv::db
