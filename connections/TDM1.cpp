/*
 * Owns the central connection, the terminal connection and the terminal list built on the central
 * one, and brings the central database up. ConectaBanco re-reads the settings, reconnects, points
 * the second central connection at the same database and runs the schema update, turning any
 * exception into two alerts and false. The schema run logs one line when it stops short. The other
 * methods stamp a terminal's export or import time or read the sync interval.
 */
#include "connections/TDM1.h"

#include "connections/ParametrosConexao.h"
#include "connections/TDMConexao.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"
#include "schema/TDMAtualizacao.h"
#include "ui/UserInterface.h"

namespace qv {

// caminhos_ is declared before configuracoes_, so lerConfiguracoes reads the moved-in member, not
// the moved-from argument.
TDM1::TDM1(ProgramPaths caminhos, LogArquivo& log, UserInterface& ui, TDMConexao& conexao)
    : ZConnection1(QStringLiteral("ZConnection1")), ConPDV(QStringLiteral("ConPDV")),
      QListaCaixa(ZConnection1), caminhos_(std::move(caminhos)), log_(log), ui_(ui),
      conexao_(conexao), configuracoes_(lerConfiguracoes(caminhos_)) {
    ZConnection1.defineModoDesconectado(true);
    ConPDV.defineModoDesconectado(true);
}

bool TDM1::ConectaBanco() {
    try {
        configuracoes_ = lerConfiguracoes(caminhos_);
        // Disconnecting first makes the freshly read parameters take effect on a reconnect.
        ZConnection1.desconecta();
        ZConnection1.defineParametros(parametrosCentral(configuracoes_));
        ZConnection1.conecta();
        // Employee code 0; the second connection copies this one's parameters.
        conexao_.AtivarDB(0, ZConnection1);
        return atualizaEsquema(ZConnection1);
    } catch (const std::exception& e) {
        ui_.MostraAlerta(mensagemDe(e), TTipoAlerta::TAPressioneESC);
        ui_.MostraAlerta(
            QStringLiteral("Não foi possível estabelecer conexão com o Banco de dados!"),
            TTipoAlerta::TAPressioneESC);
        return false;
    }
}

bool TDM1::atualizaEsquema(const db::Connection& conexao, UserInterface& ui) {
    OpcoesAtualizacao opcoes;
    opcoes.gravaLog = [this](const QString& contexto, const QString& mensagem) {
        log_.GravaLog(contexto, mensagem);
    };
    const ResultadoAtualizacao resultado = AtualizaBanco(conexao, ui, opcoes);
    // A database left to another run has its log line already.
    if (!resultado.completo() && !resultado.ocupado)
        log_.GravaLog(TDMAtualizacao::contextoLog(),
                      QStringLiteral("Banco %1/%2 parou na versão %3; a última é %4")
                          .arg(conexao.parametros().servidor, conexao.parametros().banco)
                          .arg(resultado.versaoFinal)
                          .arg(resultado.ultimaVersao));
    return resultado.completo();
}

// now() is the database server's clock, not this host's, for both stamps.
void TDM1::AtualizaDataHoraExportacao(db::Connection& central, long long codcaixa) {
    central.executa(
        QStringLiteral("update caixa set datahoraexportacao=now() where codcaixa=:codcaixa;"),
        {{QStringLiteral("codcaixa"), codcaixa}});
}

void TDM1::AtualizaDataHoraImportacao(db::Connection& central, long long codcaixa) {
    central.executa(
        QStringLiteral("update caixa set datahoraimportacao=now() where codcaixa=:codcaixa;"),
        {{QStringLiteral("codcaixa"), codcaixa}});
}

int TDM1::LeTempoSincronismo() {
    const db::Result r = ZConnection1.executa(QStringLiteral("select * from configuracao2"));
    if (r.linhas() == 0) return 0;
    // A null field converts to 0; the 64-bit value is cut to int.
    return int(r.valor(0, QStringLiteral("temposincronismopdv")).toLongLong());
}

} // namespace qv
