#pragma once

#include "connections/Configuracoes.h"
#include "connections/TListaCaixa.h"
#include "db/Connection.h"
#include "platform/ProgramPaths.h"

#include <QString>
#include <QVariant>

namespace qv {

class LogArquivo;
class TDMConexao;
class UserInterface;

// The central connection, the single terminal connection that the cycles
// point at one terminal after another, and the terminal list.
class TDM1 {
public:
    TDM1(ProgramPaths caminhos, LogArquivo& log, UserInterface& ui, TDMConexao& conexao);

    db::Connection ZConnection1;
    db::Connection ConPDV;
    TListaCaixa QListaCaixa;

    db::Connection& GetConn() { return ZConnection1; }
    const Configuracoes& configuracoes() const { return configuracoes_; }

    // Reads arquivo.ini, connects the central database, sets up the second
    // central connection and brings the central schema up to date. Reports
    // its failures itself; true when every step succeeded and the central
    // database reached the catalogue's last version.
    bool ConectaBanco();
    // Points ConPDV at a terminal's database; false (and one log entry) when
    // it cannot be reached.
    // Its session is marked as the sync (the terminal's change logs skip its
    // writes) and a terminal that stops answering fails the statement in
    // flight after about [conexao] tempolimite.
    bool ConectaBancoPDV(const QString& ip, const QString& banco);
    // The error of the last ConectaBancoPDV that failed; empty after success.
    const QString& ultimoErroPDV() const { return ultimoErroPDV_; }
    // Schema update of every reachable terminal database, at start-up; true
    // when each of them reached the catalogue's last version. An unreachable
    // terminal is skipped with its log line and does not count against it; a
    // terminal whose run fails is skipped with its log line and does.
    bool AtualizaBancosPDV();

    void AtualizaDataHoraExportacao(long long codcaixa);
    void AtualizaDataHoraImportacao(long long codcaixa);

    // "select * from configuracao2", first row's temposincronismopdv (ms);
    // an empty field reads as 0.
    int LeTempoSincronismo();

private:
    // One schema run on the database behind the connection; false (and one
    // log line) when it stopped before the last version.
    bool atualizaEsquema(const db::Connection& conexao);

    ProgramPaths caminhos_;
    LogArquivo& log_;
    UserInterface& ui_;
    TDMConexao& conexao_;
    Configuracoes configuracoes_;
    QString ultimoErroPDV_;
};

} // namespace qv
