#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::sample {

// How big a store to build. The defaults make a small store that loads in
// well under a second; benchmarks go up to 50,000 products, 100,000 barcodes
// and 20,000 customers.
struct TamanhoLoja {
    int produtos = 200;      // at least 20, so that every product kind fits
    int codigosBarras = 250; // one per product first, the rest as extra codes
    int clientes = 100;
    int funcionarios = 8; // at least 5
    int promocoes = 4;
};

struct OpcoesLoja {
    quint64 semente = 1;
    TamanhoLoja tamanho;
    // Database name of each offline terminal; they are numbered "1", "2", ...
    // in this order.
    QStringList bancosTerminais;
    // The store posts composite products through their components.
    bool baixaAutomaticaComposicao = true;
};

struct TerminalExemplo {
    qint64 codcaixa = 0;
    QString numerocaixa;
    QString ip;
    QString nomedb;
    qint64 codmodeloserie = 0;
};

struct FuncionarioExemplo {
    qint64 codfuncionario = 0;
    QString nome;
    QString senha;
    bool administrador = false;
    bool administradorNulo = false;
    bool inativo = false;
};

struct ResumoLoja {
    std::vector<TerminalExemplo> terminais;
    // Registers that are not offline terminals: one selling online with
    // model "65", one offline with the old fiscal printer model "2D".
    qint64 codcaixaOnline = 0;
    qint64 codcaixaEcf = 0;
    std::vector<FuncionarioExemplo> funcionarios;
    int produtos = 0;
    int codigosBarras = 0;
    int composicoes = 0; // rows of produtoorigemfinal
    int clientes = 0;
    int contasReceber = 0;
    int contasAbertas = 0;
    int formasPagamento = 0;
    int promocoes = 0;
    int itensPromocao = 0;
    int promocoesScanntech = 0;
    int ncms = 0; // rows added to the ncm table

    // The first active administrator, for authorization tests.
    const FuncionarioExemplo& administrador() const;
    QString texto() const;
};

// Fills a central database that already has the schema with a store:
// settings, issuer, employees, fiscal series, registers, catalogue, customers
// with receivables, payment forms, tax tables and promotions. The same seed
// and sizes give the same rows in an empty database.
class LojaExemplo {
public:
    explicit LojaExemplo(db::Connection& central) : central_(central) {}

    // Refuses a database that already has products or registers. Everything
    // is written in one transaction.
    ResumoLoja gera(const OpcoesLoja& opcoes);

private:
    db::Connection& central_;
};

} // namespace qv::sample
