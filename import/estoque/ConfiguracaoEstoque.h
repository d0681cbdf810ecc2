#pragma once

namespace qv {

namespace db {
class Connection;
} // namespace db

// The store's stock settings, from the first row of configuracao and
// configuracao2; a missing row or a NULL reads as off.
struct ConfiguracaoEstoque {
    bool utilizabaixaautomaticacomposicao = false;
    bool prodbaixardireto = false;
    bool estoquenegativo = false;
    bool alertaquantidademaxima = false;
    bool utilizarbaixaestoquerestaurante = false;
    bool restaurante = false;

    static ConfiguracaoEstoque le(db::Connection& conexao);
};

} // namespace qv
