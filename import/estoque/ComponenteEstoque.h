#pragma once

#include <QString>
#include <vector>

namespace qv {

namespace db {
class Connection;
class Result;
} // namespace db

// One component of a composite product.
struct ComponenteEstoque {
    long long codproduto = 0;
    double quantidade = 0; // per unit of the composite
    double qtdatual = 0;   // its stock, secondary or main by its flag
    bool permitivendernegativo = false;
    bool venderestoquesecundario = false;

    static std::vector<ComponenteEstoque> le(db::Connection& conexao, long long codprodutoComposto);
    // The statement `le` sends (`:codproduto`), and what it makes of its rows.
    static const QString& consulta();
    static std::vector<ComponenteEstoque> de(const db::Result& r);
};

} // namespace qv
