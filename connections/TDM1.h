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
// point at one terminal after another (visita/VisitaCaixas), and the
// terminal list.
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
    // One schema run on the database behind the connection; false (and one
    // log line) when it stopped before the last version.
    bool atualizaEsquema(const db::Connection& conexao) { return atualizaEsquema(conexao, ui_); }
    // The same, showing its progress on `ui` (a worker's).
    bool atualizaEsquema(const db::Connection& conexao, UserInterface& ui);

    void AtualizaDataHoraExportacao(long long codcaixa) {
        AtualizaDataHoraExportacao(ZConnection1, codcaixa);
    }
    void AtualizaDataHoraImportacao(long long codcaixa) {
        AtualizaDataHoraImportacao(ZConnection1, codcaixa);
    }
    // The same on another central connection (a worker's).
    static void AtualizaDataHoraExportacao(db::Connection& central, long long codcaixa);
    static void AtualizaDataHoraImportacao(db::Connection& central, long long codcaixa);

    // "select * from configuracao2", first row's temposincronismopdv (ms);
    // an empty field reads as 0.
    int LeTempoSincronismo();

private:
    ProgramPaths caminhos_;
    LogArquivo& log_;
    UserInterface& ui_;
    TDMConexao& conexao_;
    Configuracoes configuracoes_;
};

} // namespace qv
