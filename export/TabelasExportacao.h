#pragma once

#include "export/ParametrosTabela.h"

#include <vector>

namespace qv {

// The 25 exporters of a terminal, in the order the cycle runs them: ncm
// first, then the versioned tables.
const std::vector<ParametrosTabela>& tabelasExportacao();

// The parameters of a versioned table.
const ParametrosTabela& parametrosDe(Versao versao);

// The 41 product columns that travel, in the product statement's order.
const QStringList& colunasProdutoExportadas();

} // namespace qv
