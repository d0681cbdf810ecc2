#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

namespace qv::db {
class Connection;
}

// The parts of the terminal sales live in namespace vendas so that their
// helper types cannot clash with the sample store's ones in the same
// library.
namespace qv::sample::vendas {

struct ProdutoVenda {
    qint64 cod;
    QString descricao;
    double preco;
    bool porPeso;
};

struct Forma {
    qint64 cod;
    QString tipo;
    bool receber;
};

struct Cliente {
    qint64 cod;
    double limite;
};

struct Funcionario {
    qint64 cod;
    bool administrador;
};

// What the terminal sells from, as its own database has it, and where its
// numbering and clock stand.
struct CadastrosTerminal {
    qint64 codcaixa = 0;
    QVariant codModeloSerie; // null for a register without a series
    QString modelo;
    int serie = 1;
    int uf = 35;
    QString cnpjEmitente = QStringLiteral("00000000000000");
    qint64 planoPrazo = 0;
    int primeiroNumero = 1; // the next receipt number of the register's series
    QDate dia;              // of the first session of this run
    std::vector<ProdutoVenda> produtos;
    Forma dinheiro{0, {}, false};
    Forma cheque{0, {}, false};
    std::vector<Forma> outras; // paid at once, neither cash nor cheque
    std::vector<Forma> prazo;  // generate receivables
    std::vector<Cliente> clientes;
    std::vector<Cliente> clientesCredito;
    std::vector<Funcionario> operadores;
    std::vector<Funcionario> supervisores;
};

// Reads the register numbered numeroCaixa and the active master data;
// refuses a terminal without products, payment forms or employees. The seed
// makes the first day of a terminal that has never sold.
CadastrosTerminal leCadastros(db::Connection& c, const QString& numeroCaixa, quint64 semente);

} // namespace qv::sample::vendas
