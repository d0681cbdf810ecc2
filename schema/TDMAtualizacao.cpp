#include "schema/TDMAtualizacao.h"

#include "db/DbError.h"
#include "db/ScriptRunner.h"
#include "schema/TravaAtualizacao.h"
#include "ui/UserInterface.h"

namespace qv {

TDMAtualizacao::TDMAtualizacao(UserInterface& ui, const TAtualizacaoBanco& catalogo,
                               OpcoesAtualizacao opcoes)
    : ui_(ui), catalogo_(catalogo), opcoes_(std::move(opcoes)),
      connectLocal_(QStringLiteral("ConnectLocal")) {}

ResultadoAtualizacao TDMAtualizacao::AtualizaBanco(const db::Connection& conexao) {
    resultado_ = {};
    resultado_.ultimaVersao = catalogo_.ListaAtualizacoes().Count() - 1;
    connectLocal_.desconecta();
    db::ConnectionParams p = conexao.parametros();
    p.nomeAplicacao.clear();
    connectLocal_.defineParametros(p);
    connectLocal_.defineModoDesconectado(true);
    connectLocal_.conecta();
    // Held until the end of the run: a second run waits, then leaves this
    // database alone rather than run the same scripts beside the first.
    TravaAtualizacao trava(connectLocal_);
    if (!trava.adquire(opcoes_.esperaMaxima, [this] { ui_.ProcessaMensagens(); })) {
        connectLocal_.desconecta();
        resultado_.ocupado = true;
        registra(
            QStringLiteral(
                "Banco %1 em atualização por outra execução: não atualizado após %2 s de espera")
                .arg(descricaoBanco())
                .arg(std::chrono::duration<double>(opcoes_.esperaMaxima).count()));
        return resultado_;
    }
    processoTrava_ = trava.processo();
    const int versao = leVersao();
    resultado_.versaoInicial = resultado_.versaoFinal = versao;
    if (versao > resultado_.ultimaVersao)
        registra(QStringLiteral("Banco %1 na versão %2, posterior à última deste programa (%3): "
                                "nenhum script executado")
                     .arg(descricaoBanco())
                     .arg(versao)
                     .arg(resultado_.ultimaVersao));
    ExecutaAtualizacoes(versao);
    connectLocal_.desconecta();
    return resultado_;
}

void TDMAtualizacao::registra(const QString& mensagem) const {
    if (opcoes_.gravaLog) opcoes_.gravaLog(contextoLog(), mensagem);
}

QString TDMAtualizacao::descricaoBanco() const {
    return connectLocal_.parametros().servidor + QLatin1Char('/') +
           connectLocal_.parametros().banco;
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
                " where c.relkind in ('r', 'p', 'v', 'm') and s.nspname not in ('pg_catalog', "
                "'information_schema')"
                " and s.nspname not like 'pg_toast%'"));
            if (n.valor(0, 0).toLongLong() == 0) return -1;
        }
        throw ErroAtualizacao(
            QStringLiteral("Não foi possível ler a versão do banco de dados %1: %2")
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

// Every store checks that it still runs on the session holding the lock: a
// connection reopened after a drop has lost it, and the run must stop there.
bool TDMAtualizacao::gravaVersao(int versao) {
    const QString texto = QString::number(versao);
    db::Params valores{{QStringLiteral("v"), texto}, {QStringLiteral("p"), processoTrava_}};
    if (codConfiguracao_ < 0) {
        // The first store on a configuracao without a row adds the row.
        const db::Result r = connectLocal_.executa(sqlVersaoBanco());
        if (r.linhas() > 0) {
            codConfiguracao_ = r.valor(0, 0).toLongLong();
        } else {
            const db::Result novo = connectLocal_.executa(
                QStringLiteral(
                    "insert into configuracao (versaobanco) select :v where pg_backend_pid() = :p"
                    " returning codconfiguracao"),
                valores);
            if (novo.linhas() != 1) return false;
            codConfiguracao_ = novo.valor(0, 0).toLongLong();
            return true;
        }
    }
    valores.define(QStringLiteral("c"), codConfiguracao_);
    const db::Result r =
        connectLocal_.executa(QStringLiteral("update configuracao set versaobanco = :v where "
                                             "codconfiguracao = :c and pg_backend_pid() = :p"),
                              valores);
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
        status_.rotulo =
            QStringLiteral("Atualizando Banco de Dados Etapa : %1 De : %2").arg(i).arg(n - 1);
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
        resultado_.versaoFinal = i;
    }
    status_.Close();
}

ResultadoAtualizacao AtualizaBanco(const db::Connection& conexao, UserInterface& ui,
                                   const OpcoesAtualizacao& opcoes) {
    const TAtualizacaoBanco catalogo;
    TDMAtualizacao modulo(ui, catalogo, opcoes);
    return modulo.AtualizaBanco(conexao);
}

} // namespace qv
