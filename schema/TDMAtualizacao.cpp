#include "schema/TDMAtualizacao.h"

#include "ui/UserInterface.h"
#include "db/DbError.h"
#include "db/ScriptRunner.h"

namespace qv {

TDMAtualizacao::TDMAtualizacao(UserInterface& ui, const TAtualizacaoBanco& catalogo)
    : ui_(ui), catalogo_(catalogo), connectLocal_(QStringLiteral("ConnectLocal")) {}

void TDMAtualizacao::AtualizaBanco(const db::Connection& conexao) {
    connectLocal_.desconecta();
    db::ConnectionParams p = conexao.parametros();
    p.nomeAplicacao.clear();
    connectLocal_.defineParametros(p);
    connectLocal_.defineModoDesconectado(true);
    connectLocal_.conecta();
    const int versao = leVersao();
    versaoInicial_ = versao;
    ExecutaAtualizacoes(versao);
    connectLocal_.desconecta();
}

int TDMAtualizacao::leVersao() {
    codConfiguracao_ = -1;
    db::Result r;
    try {
        r = connectLocal_.executa(sqlVersaoBanco());
    } catch (const db::SqlError& e) {
        // A database with no tables at all is a new one: it starts from scratch.
        if (e.sqlState() == QLatin1String("42P01")) {
            const db::Result n = connectLocal_.executa(QStringLiteral(
                "select count(*) from pg_class c join pg_namespace s on s.oid = c.relnamespace"
                " where c.relkind in ('r', 'p', 'v', 'm') and s.nspname not in ('pg_catalog', 'information_schema')"
                " and s.nspname not like 'pg_toast%'"));
            if (n.valor(0, 0).toLongLong() == 0) return -1;
        }
        throw ErroAtualizacao(QStringLiteral("Não foi possível ler a versão do banco de dados %1: %2")
                                  .arg(connectLocal_.parametros().banco, e.mensagem()));
    }
    if (r.linhas() == 0) return -1;
    codConfiguracao_ = r.valor(0, 0).toLongLong();
    const QString texto = r.texto(0, 1).trimmed();
    if (texto.isEmpty()) return -1;
    bool ok = false;
    const int versao = texto.toInt(&ok);
    if (!ok)
        throw ErroAtualizacao(QStringLiteral("A versão do banco de dados %1 não é um número: '%2'")
                                  .arg(connectLocal_.parametros().banco, texto));
    return versao;
}

bool TDMAtualizacao::gravaVersao(int versao) {
    const QString texto = QString::number(versao);
    if (codConfiguracao_ < 0) {
        // The first store on a configuracao without a row adds the row.
        const db::Result r = connectLocal_.executa(sqlVersaoBanco());
        if (r.linhas() > 0) {
            codConfiguracao_ = r.valor(0, 0).toLongLong();
        } else {
            const db::Result novo = connectLocal_.executa(
                QStringLiteral("insert into configuracao (versaobanco) values (:v) returning codconfiguracao"),
                {{QStringLiteral("v"), texto}});
            codConfiguracao_ = novo.valor(0, 0).toLongLong();
            return true;
        }
    }
    const db::Result r = connectLocal_.executa(
        QStringLiteral("update configuracao set versaobanco = :v where codconfiguracao = :c"),
        {{QStringLiteral("v"), texto}, {QStringLiteral("c"), codConfiguracao_}});
    return r.afetadas() == 1;
}

void TDMAtualizacao::ExecutaAtualizacoes(int versao) {
    const int n = catalogo_.ListaAtualizacoes().Count();
    if (n - 1 <= versao) return;
    status_.rotulo = QStringLiteral("Atualizando Banco de Dados");
    status_.posicao = 0;
    status_.maximo = n;
    db::ScriptRunner executor(connectLocal_);
    // A failing statement is skipped; a lost server is not a failing
    // statement: the script must run again whole at the next start.
    executor.defineTratadorErro([](const db::DbError& e, const QString&) {
        return dynamic_cast<const db::ConnectionError*>(&e) ? db::ScriptRunner::Acao::Parar
                                                              : db::ScriptRunner::Acao::Continuar;
    });
    for (int i = versao + 1; i <= n - 1; ++i) {
        status_.rotulo = QStringLiteral("Atualizando Banco de Dados Etapa : %1 De : %2").arg(i).arg(n - 1);
        status_.posicao = i;
        ui_.ProcessaMensagens();
        try {
            executor.executa(catalogo_.ListaAtualizacoes().SQLBanco(i).texto());
        } catch (const db::ConnectionError&) {
            break;
        } catch (const std::exception&) {
            // A script that fails as a whole still counts as received.
        }
        try {
            if (!gravaVersao(i)) break;
        } catch (const std::exception&) {
            // The next start resumes from the last version stored.
            break;
        }
    }
    status_.Close();
}

void AtualizaBanco(const db::Connection& conexao, UserInterface& ui) {
    const TAtualizacaoBanco catalogo;
    TDMAtualizacao modulo(ui, catalogo);
    modulo.AtualizaBanco(conexao);
}

} // namespace qv
