#pragma once

#include <QString>

namespace qv {

namespace db {
class Connection;
class Result;
} // namespace db

// What the stock check and the posting read of a product: its kind, its
// stock (secondary or main by its own flag) and its origin product, if any.
struct ProdutoEstoque {
    QString tipo;
    double quantidade = 0;
    bool permitivendernegativo = false;
    long long codprodutoorigem = 0;
    double quantidadebaixar = 0;
    double quantidadeprodutoorigem = 0;
    bool permitivendernegativoprodutoorigem = false;
    bool venderestoquesecundario = false;

    bool composto() const { return tipo == QStringLiteral("Composto"); }
    // A product without a row reads as one of no known kind.
    static ProdutoEstoque le(db::Connection& conexao, long long codproduto);
    // The statement `le` sends (`:codproduto`), and what it makes of its rows.
    static const QString& consulta();
    static ProdutoEstoque de(const db::Result& r);
};

} // namespace qv
