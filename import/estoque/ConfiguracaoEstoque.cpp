/*
 * Loads the store's stock settings from the configuration tables as plain flags, with one query
 * per call.
 */
#include "import/estoque/ConfiguracaoEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"

namespace qv {

ConfiguracaoEstoque ConfiguracaoEstoque::le(db::Connection& conexao) {
    // Ordered by key so that every run reads the same row.
    const db::Result r = conexao.executa(QStringLiteral(
        "select c1.codconfiguracao, c1.utilizabaixaautomaticacomposicao, c1.prodbaixardireto, "
        "c1.estoquenegativo, "
        "c1.alertaquantidademaxima, c1.utilizarbaixaestoquerestaurante, c1.restaurante, "
        "c2.pdvbaixaestoquesomenteaofinalizarvenda from configuracao c1, configuracao2 c2 "
        "order by c1.codconfiguracao, c2.codconfiguracao"));
    ConfiguracaoEstoque c;
    if (r.linhas() == 0) return c;
    // Positions follow the select list; position 0 is the key and is not kept.
    auto liga = [&](int coluna) { return r.valor(0, coluna).toBool(); };
    c.utilizabaixaautomaticacomposicao = liga(1);
    c.prodbaixardireto = liga(2);
    c.estoquenegativo = liga(3);
    c.alertaquantidademaxima = liga(4);
    c.utilizarbaixaestoquerestaurante = liga(5);
    c.restaurante = liga(6);
    return c;
}

} // namespace qv
