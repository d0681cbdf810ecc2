#include "connections/TDMConexao.h"

#include "db/DbError.h"
#include "db/RowEditor.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/Erro.h"
#include "platform/FormatoSistema.h"

namespace qv {

TDMConexao::TDMConexao(LogArquivo& log, const Clock& relogio)
    : DBPostgres(QStringLiteral("DBPostgres")), log_(log), relogio_(relogio) {
    // Stays connected once connected; every failure is logged and shown.
    DBPostgres.defineModoDesconectado(false);
    DBPostgres.defineTratadorErro([this](const db::DbError& e) { aoErroConexao(e.mensagem()); });
}

void TDMConexao::aoErroConexao(const QString& mensagem) {
    log_.GravaLogErro(QString(), QString(), QStringLiteral("Conexao Banco de Dados"),
                      QStringLiteral("Erro de Conexão com o Banco de Dados\r\n") + mensagem, true,
                      true);
}

void TDMConexao::AtivarDB(int codFuncionario, const db::Connection& central) {
    // Reconnecting closes the parameter query until it is loaded again.
    configuracaoCarregada_ = false;
    try {
        DBPostgres.desconecta();
        db::ConnectionParams p = central.parametros();
        // Always "postgres", whatever login the settings give the central connection.
        p.usuario = QStringLiteral("postgres");
        p.nomeAplicacao = nomeAplicacao();
        DBPostgres.defineParametros(p);
        DBPostgres.conecta();
        // The logged-in employee; nothing in this program reads it.
        DBPostgres.executa(QStringLiteral("select * from funcionario where codfuncionario = :cod"),
                           {{QStringLiteral("cod"), codFuncionario}});
        AtivaRegrasReforma();
        CarregaConfiguracao();
    } catch (const std::exception& e) {
        const QString mensagem = mensagemDe(e);
        log_.GravaLogErro(QStringLiteral("ConexaoBanco"), QString(), QStringLiteral("AtivarDB"),
                          mensagem, true, false);
    }
}

void TDMConexao::AtivaRegrasReforma() {
    const db::Result r = DBPostgres.executa(sqlAtivaRegras());
    if (r.linhas() == 0) return;
    if (r.valor(0, 1).toBool()) return;
    if (relogio_.agora().date() < FormatoSistema::lerDataCurta(QStringLiteral("01/01/2026")))
        return;
    if (r.valor(0, 2).toBool()) return;
    // Once ativourtautomatico is set, a user who later turns the rules off
    // is never overridden.
    db::RowEditor configuracao2(DBPostgres, QStringLiteral("configuracao2"));
    configuracao2.edita(r);
    configuracao2.define(QStringLiteral("ativaregrasreforma"), true);
    configuracao2.define(QStringLiteral("ativourtautomatico"), true);
    configuracao2.aplica();
}

void TDMConexao::CarregaConfiguracao() {
    configuracaoCarregada_ = false;
    const db::Result r = DBPostgres.executa(sqlConfiguracao());
    naoExibirUsuarioInativo_ = r.linhas() > 0 && r.valor(0, 0).toBool();
    configuracaoCarregada_ = true;
}

} // namespace qv
