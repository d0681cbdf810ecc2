#pragma once

#include "connections/EstadoCaixas.h"

#include <QMutex>
#include <QString>
#include <QVariant>

#include <vector>

namespace qv {

namespace db {
class Connection;
class DbError;
} // namespace db

class LogArquivo;

// The terminals' situation in the central database (situacao_caixa and its
// two detail tables), written through the cycle's own central connection at
// each step's end (or a worker's own, when terminals are visited side by
// side). A write that fails is logged (once until one succeeds again) and
// never reaches the cycle: a database whose schema predates the tables
// loses the lasting copy, nothing else.
class GravaSituacaoCentral : public GravadorSituacao {
public:
    GravaSituacaoCentral(db::Connection& central, LogArquivo& log) : central_(central), log_(log) {}

    void grava(const FimPasso& fim, db::Connection* central) override;
    void gravaAvisoPurga(const SituacaoCaixa& situacao) override;

private:
    template <typename F> void escreve(db::Connection& central, const F& escrita);

    db::Connection& central_;
    LogArquivo& log_;
    QMutex trava_;
    QString ultimaFalha_;
};

// Every situation the central database holds, detail tables included.
// Database errors reach the caller.
std::vector<SituacaoCaixa> leSituacoesCentrais(db::Connection& central);

// The central database predates the situation tables.
bool semTabelaSituacao(const db::DbError& erro);

// A wall-clock time as a `timestamp` value, exactly, whatever the host's zone.
QVariant valorCarimbo(const std::optional<QDateTime>& momento);
std::optional<QDateTime> momentoDe(const QVariant& valor);

} // namespace qv
