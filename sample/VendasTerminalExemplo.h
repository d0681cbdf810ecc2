#pragma once

#include <QString>
#include <QtGlobal>

namespace qv::db {
class Connection;
}

namespace qv::sample {

struct OpcoesVendas {
    quint64 semente = 1;
    // numerocaixa of the terminal's own caixa row in its database.
    QString numeroCaixa = QStringLiteral("1");
    int vendas = 20;
    int itensPorVenda = 5; // average; each sale has 1 to 2n-1 items
    int sessoes = 1;       // cash sessions the sales are spread over
    bool fechaUltimaSessao = true;
    // Leaves one more sale in progress, its code in the terminal's
    // caixa.codvenda, as a terminal shows it while the customer is paying.
    bool deixaVendaAberta = false;
    // Cash-book entries for cash payments. Their keys come from each
    // terminal's own sequence, so two terminals produce the same ones.
    bool livroCaixa = false;
};

struct ResumoVendas {
    qint64 codcaixa = 0;
    int sessoes = 0;
    int sessoesFechadas = 0;
    int vendas = 0; // closed sales, cancelled and voided ones included
    int canceladas = 0;
    int inutilizadas = 0;
    int itens = 0;
    int pagamentos = 0;
    int contasReceber = 0;
    int cheques = 0;
    int xmls = 0;
    int livroCaixa = 0;
    int suprimentosSangrias = 0;
    int primeiroNumeroNf = 0;
    int ultimoNumeroNf = 0;
    qint64 vendaAberta = 0; // codvenda of the sale left in progress, or 0
    QString texto() const;
};

// Records sales on a terminal database the way the terminal does while
// offline: cash sessions with supplies and withdrawals, sales not yet
// synchronised with their items, payments, receivables, cheques, fiscal
// receipts and XML, some cancelled or voided. Keys come from the terminal's
// own sequences. The terminal needs its master data (its caixa row,
// products, payment forms, employees, customers); copiaCadastros provides it.
class VendasTerminalExemplo {
public:
    explicit VendasTerminalExemplo(db::Connection& terminal) : terminal_(terminal) {}

    // Everything is written in one transaction. Receipt numbers and session
    // times carry on after those already in the database, so repeated runs
    // add to what is there.
    ResumoVendas registra(const OpcoesVendas& opcoes);

    // Copies the master tables a terminal sells from, from the central
    // database into an empty terminal database: each table that is empty on
    // the terminal is loaded whole; of caixa only the terminal's own row; of
    // produto only the columns the synchronisation sends. Returns the number
    // of rows copied.
    static long long copiaCadastros(db::Connection& central, db::Connection& terminal,
                                    qint64 codcaixa);

private:
    db::Connection& terminal_;
};

} // namespace qv::sample
