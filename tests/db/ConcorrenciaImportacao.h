#pragma once

#include "support/ImportFixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <map>
#include <vector>

namespace qv::test {

// One item of a sale: its product ('A' to 'D', or the composites 'X' and
// 'Y'), its quantity, and whether the terminal gave its stock back.
struct ItemTeste {
    char produto;
    double quantidade;
    bool voltou = false;
};
using Padrao = std::vector<ItemTeste>;

// Four plain products with a large stock and two composites of the same
// components listed in opposite orders; sales of terminals that post them,
// and the stock they must leave.
class ConcorrenciaBase : public ImportacaoTeste {
protected:
    static constexpr double kEstoqueInicial = 100000;

    void SetUp() override {
        ImportacaoTeste::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        configuracao({{QStringLiteral("utilizabaixaautomaticacomposicao"), true}});
        for (char p : {'A', 'B', 'C', 'D'})
            produtos_[p] = produto(QStringLiteral("Normal"), kEstoqueInicial);
        // Two composites of the same components, listed in opposite orders.
        produtos_['X'] = produto(QStringLiteral("Composto"), 0);
        produtos_['Y'] = produto(QStringLiteral("Composto"), 0);
        componentes_['X'] = {{'C', 1}, {'D', 2}};
        componentes_['Y'] = {{'D', 2}, {'C', 1}};
        for (const auto& [composto, lista] : componentes_)
            for (const auto& [componente, quantidade] : lista)
                composicao(produtos_[composto], produtos_[componente], quantidade,
                           QStringLiteral("Composto"));
    }

    // `vendas` sales in one open session of the terminal, each after the
    // next pattern, each paid in cash with a cash-book entry. Adds what they
    // debit to the expected stock.
    void registraVendas(db::Connection& t, long long codcaixa, const std::vector<Padrao>& padroes,
                        int vendas) {
        const long long s = sessao(t, codcaixa, momento(8, 0), QVariant());
        for (int k = 0; k < vendas; ++k) {
            const long long v = venda(t, codcaixa, 100 + k, s);
            const Padrao& padrao = padroes[size_t(k) % padroes.size()];
            for (size_t j = 0; j < padrao.size(); ++j) {
                const ItemTeste& i = padrao[j];
                item(t, v, int(j) + 1, produtos_[i.produto], i.quantidade, true, i.voltou);
                debita(i);
            }
            const long long pg = pagamento(t, v, s, 1, momento(9, k / 60, k % 60), 10.0);
            insere(t, QStringLiteral("livrocaixa"),
                   {{QStringLiteral("codpgtomovimentoecf"), pg},
                    {QStringLiteral("codcaixa"), codcaixa},
                    {QStringLiteral("historico"), QStringLiteral("VENDA")},
                    {QStringLiteral("valor"), 10.0}},
                   QStringLiteral("codlivrocaixa"));
            itens_ += long(padrao.size());
        }
    }

    void debita(const ItemTeste& i) {
        if (i.voltou) return;
        const auto composto = componentes_.find(i.produto);
        if (composto == componentes_.end()) {
            esperado_[i.produto] += i.quantidade;
            return;
        }
        ++producoes_;
        for (const auto& [componente, quantidade] : composto->second)
            esperado_[componente] += i.quantidade * quantidade;
    }

    void confereEstoque(double outrosDebitosA = 0) {
        for (char p : {'A', 'B', 'C', 'D'})
            EXPECT_DOUBLE_EQ(estoque(produtos_[p]),
                             kEstoqueInicial - esperado_[p] - (p == 'A' ? outrosDebitosA : 0))
                << "produto " << p;
    }

    // A store whose central sessions all run serializable: the importers
    // connect after this.
    void serializavel() {
        executa(central(),
                QStringLiteral("alter database \"%1\" set default_transaction_isolation = "
                               "'serializable'")
                    .arg(banco()));
    }

    // Deadlocks the server has counted in the central database. Its
    // statistics reach the view a moment after a session ends, so a count
    // above `antes` is waited for a while.
    long long deadlocks(long long antes = -1) {
        QElapsedTimer t;
        t.start();
        long long n = 0;
        do {
            n = numero(estoque(), QStringLiteral("select deadlocks from pg_stat_database where "
                                                 "datname = current_database()"));
            if (antes < 0 || n > antes) break;
            QThread::msleep(100);
        } while (t.elapsed() < 3000);
        return n;
    }

    std::map<char, long long> produtos_;
    std::map<char, std::vector<std::pair<char, double>>> componentes_;
    std::map<char, double> esperado_;
    long long producoes_ = 0;
    long long itens_ = 0;
};

} // namespace qv::test
