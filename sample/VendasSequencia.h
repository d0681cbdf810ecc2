#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::sample::vendas {

// Takes keys from a serial sequence in blocks; the sequence is set back to the
// highest key used at the end.
class Sequencia {
public:
    Sequencia(db::Connection& c, QString tabela, QString coluna);
    qint64 proxima();
    // Once the rows are in: back to the highest key of the table.
    void ajusta();

private:
    db::Connection& c_;
    QString tabela_;
    QString coluna_;
    std::vector<qint64> chaves_;
    size_t pos_ = 0;
};

} // namespace qv::sample::vendas
