#include "conferencia/ConfereLoja.h"

#include "conferencia/TransacaoLeitura.h"
#include "connections/Configuracoes.h"
#include "connections/ParametrosConexao.h"
#include "db/Connection.h"

namespace qv {

namespace {

QString mensagemDe(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

std::vector<TRegistroCaixa> listaCaixasConferencia(db::Connection& central,
                                                   const db::ConnectionParams& parametros) {
    central.defineParametros(parametros);
    central.conecta();
    const TransacaoLeitura leitura(central);
    TListaCaixa lista(central);
    lista.Refresh();
    return lista.registros();
}

void conectaTerminal(db::Connection& terminal, const Configuracoes& configuracoes,
                     const TRegistroCaixa& caixa) {
    terminal.desconecta();
    terminal.defineParametros(parametrosTerminal(configuracoes, caixa.ip, caixa.nomedb));
    terminal.conecta();
}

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
        caixas = listaCaixasConferencia(central, parametrosCentral(configuracoes));
    } catch (const std::exception& e) {
        resultado.erroCentral = mensagemDe(e);
        return resultado;
    }
    percorreCaixas(configuracoes, caixas, resultado.caixas,
                   [&](db::Connection& terminal, const TRegistroCaixa& caixa) {
                       return confereCaixa(terminal, central, caixa, desde);
                   });
    return resultado;
}

} // namespace qv
