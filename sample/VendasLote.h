#pragma once

#include <QVariant>
#include <cstddef>
#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::sample::vendas {

// One row for a COPY.
using Linha = std::vector<QVariant>;

// Rows waiting for their COPY, one list per table.
struct Lote {
    std::vector<Linha> sessoes, operacoes, vendas, itens, pagamentos, receber, cheques, nfces, xmls,
        livro;
    size_t tamanho() const { return vendas.size(); }
};

// Writes every list, parents before the rows that point at them, and
// empties them.
void descarrega(db::Connection& c, Lote& l);

} // namespace qv::sample::vendas
