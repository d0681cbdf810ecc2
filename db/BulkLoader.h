#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct pg_conn;

namespace qv::db {

class Connection;

// Loads rows into a table through COPY. Rows are streamed in chunks, so a
// table far larger than memory goes through without being held whole.
class BulkLoader {
public:
    // Streams every row of a query on one connection into a table on another.
    // With no column list the query's own column names are used. Returns the
    // number of rows loaded.
    static long long copiaEntre(Connection& origem, const QString& consulta, Connection& destino,
                                const QString& tabela, QStringList colunas = {});

    // Row-by-row loading: open, add rows, finish.
    BulkLoader(Connection& destino, const QString& tabela, const QStringList& colunas);
    ~BulkLoader();
    BulkLoader(const BulkLoader&) = delete;
    BulkLoader& operator=(const BulkLoader&) = delete;

    void adiciona(const std::vector<QVariant>& linha);
    long long finaliza();

    // One row in COPY's text format, ending in a newline.
    static QByteArray linhaCopy(const std::vector<QVariant>& linha);

private:
    void envia(bool forca);
    pg_conn* conn_ = nullptr; // held for the whole COPY, which must not be interrupted
    int colunas_ = 0;
    QByteArray pendente_;
    long long linhas_ = 0;
    bool aberto_ = false;
};

} // namespace qv::db
