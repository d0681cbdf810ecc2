#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::sample {
class Aleatorio;
}

// The store's catalogue as it is drawn, before any of it is written.
namespace qv::sample::loja {

struct Produto {
    qint64 cod = 0;
    int grupo = 0; // index into gruposExemplo()
    QString descricao;
    QString unidade = QStringLiteral("UN");
    QString tipo = QStringLiteral("Normal");
    QString ncm;
    double custo = 0;
    double preco = 0;
    double quantidade = 0;
    bool substituicao = false;
    bool cesta = false;
    bool inativo = false;
    bool permiteNegativo = false;
    bool estoqueSecundario = false;
    double quantidadeSecundaria = 0;
    double quantidadeMaxima = 0;
    bool itensIndividuais = false;
    bool referenciado = false; // a component or an origin: stays active
};

// A row of produtoorigemfinal: selling the final product takes quantidade
// of the origin out of stock.
struct Composicao {
    qint64 origem = 0;
    qint64 final_ = 0;
    double quantidade = 0;
    QString tipo;
};

struct Catalogo {
    std::vector<Produto> produtos;
    std::vector<Composicao> composicoes;
};

// n products of every kind (plain, by size and colour, sold by the unit out
// of a bundle, add-ons, kits), their compositions and prices. The product
// keys are taken from the produto sequence on the way, so that the
// compositions can point at them.
Catalogo sorteiaCatalogo(db::Connection& conexao, int n, Aleatorio& a);

} // namespace qv::sample::loja
