#include "conferencia/ConfereLoja.h"

#include "conferencia/TransacaoLeitura.h"
#include "connections/Configuracoes.h"
#include "db/Connection.h"

namespace qv {

namespace {

QString mensagemDe(const std::exception& e) { return QString::fromUtf8(e.what()); }

db::ConnectionParams parametros(const QString& servidor, const QString& banco, const CredenciaisBanco& credenciais,
                                int tempoLimite) {
    db::ConnectionParams p;
    p.servidor = servidor;
    p.banco = banco;
    p.usuario = credenciais.login;
    p.senha = credenciais.senha;
    p.porta = converteInteiro(credenciais.porta);
    p.tempoLimiteSegundos = tempoLimite;
    return p;
}

std::vector<TRegistroCaixa> listaCaixas(db::Connection& central) {
    const TransacaoLeitura leitura(central);
    TListaCaixa lista(central);
    lista.Refresh();
    return lista.registros();
}

} // namespace

int ResultadoConferencia::codigoSaida() const {
    if (!erroCentral.isEmpty()) return 1;
    for (const ConferenciaCaixa& c : caixas)
        if (!c.conferido() || c.diasComDiferenca() > 0) return 1;
    return 0;
}

ResultadoConferencia confereLoja(const Configuracoes& configuracoes, const QDate& desde) {
    ResultadoConferencia resultado;
    db::Connection central(QStringLiteral("ZConnection1"));
    std::vector<TRegistroCaixa> caixas;
    try {
        central.defineParametros(
            parametros(configuracoes.host, configuracoes.nome, configuracoes.central, configuracoes.tempoLimite));
        central.conecta();
        caixas = listaCaixas(central);
    } catch (const std::exception& e) {
        resultado.erroCentral = mensagemDe(e);
        return resultado;
    }
    db::Connection terminal(QStringLiteral("ConPDV"));
    for (const TRegistroCaixa& caixa : caixas) {
        try {
            terminal.desconecta();
            terminal.defineParametros(
                parametros(caixa.ip, caixa.nomedb, configuracoes.pdv, configuracoes.tempoLimite));
            terminal.conecta();
            resultado.caixas.push_back(confereCaixa(terminal, central, caixa, desde));
        } catch (const std::exception& e) {
            ConferenciaCaixa falha;
            falha.caixa = caixa;
            falha.erro = mensagemDe(e).trimmed();
            resultado.caixas.push_back(std::move(falha));
        }
    }
    return resultado;
}

} // namespace qv
