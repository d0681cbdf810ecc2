#pragma once

#include "sample/VendasCadastros.h"

namespace qv::sample::vendas {

// A line of a sale as it was rung up.
struct ItemVenda {
    const ProdutoVenda* produto;
    double quantidade;
    double bruto;
    double desconto;
    bool cancelado;
};

} // namespace qv::sample::vendas
