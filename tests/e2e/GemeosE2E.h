#pragma once

#include "e2e/RetratoBanco.h"

#include <QString>

namespace qv::test {

// Copies of the central and terminal databases made before an import, which
// a second folder of their own then imports in one uninterrupted run: what
// the central database must end as.
class GemeosE2E {
public:
    GemeosE2E(const QString& central, const QString& terminal, qint64 codcaixa);
    ~GemeosE2E();
    GemeosE2E(const GemeosE2E&) = delete;
    GemeosE2E& operator=(const GemeosE2E&) = delete;

    const QString& central() const { return central_; }
    const QString& terminal() const { return terminal_; }

    // How a central database and its twin compare after the same rows were
    // imported by different runs. Left out: serial keys of rows (they follow
    // the order of the runs; references to imported rows are compared by
    // their terminal key), the terminal rows' central time stamps
    // datahoraexportacao and datahoraimportacao, the time each stock change
    // was logged (offline_produto.datahorainsercao) and nomedb, which names
    // each copy's own terminal database.
    static OpcoesRetrato opcoesCentral();
    // The same for the terminal: its own ultimaatualizacao and nomedb.
    static OpcoesRetrato opcoesTerminal();

private:
    QString central_;
    QString terminal_;
};

} // namespace qv::test
