/*
 * Opens the central terminal list and compares each terminal's movement with the central database,
 * one result per terminal. abreListaConferencia must fill the list before percorreCaixas walks it.
 */
#include "conferencia/ConfereLoja.h"

#include "conferencia/TransacaoLeitura.h"
#include "connections/Configuracoes.h"
#include "connections/ParametrosConexao.h"
#include "db/Connection.h"
#include "platform/Erro.h"

namespace qv {

void abreListaConferencia(db::Connection& central, const db::ConnectionParams& parametros,
                          TListaCaixa& lista) {
    central.defineParametros(parametros);
    central.conecta();
    // The list is refreshed inside one read-only transaction, so it comes from a single snapshot.
    const TransacaoLeitura leitura(central);
    lista.Refresh();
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
    TListaCaixa caixas(central);
    try {
        abreListaConferencia(central, parametrosCentral(configuracoes), caixas);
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
