#pragma once

#include "sample/Aleatorio.h"
#include "sample/VendasCadastros.h"
#include "sample/VendasLote.h"
#include "sample/VendasTerminalExemplo.h"

#include <QtGlobal>
#include <vector>

namespace qv::sample::vendas {

// What the parts of one run share. Every draw comes from the one stream a,
// in the order the sales happen, so the parts must be called in that order.
struct Registro {
    db::Connection& c;
    const OpcoesVendas& opcoes;
    const CadastrosTerminal& cadastros;
    Aleatorio a;
    Lote lote;
    ResumoVendas resumo;
    std::vector<qint64> chavesVenda; // one per sale, the one left open last
    int proximoNumero = 1;           // the next receipt number
};

} // namespace qv::sample::vendas
