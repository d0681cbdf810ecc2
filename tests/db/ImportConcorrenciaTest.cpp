#include "support/ImportFixture.h"

#include "connections/EstadoCaixas.h"
#include "db/Result.h"
#include "import/RecebeVendasCaixa.h"

#include <QElapsedTimer>
#include <QThread>
#include <map>
#include <optional>
#include <thread>

namespace qv::test {
namespace {

// One item of a sale: its product ('A' to 'D', or the composites 'X' and
// 'Y'), its quantity, and whether the terminal gave its stock back.
struct ItemTeste {
    char produto;
    double quantidade;
    bool voltou = false;
};
using Padrao = std::vector<ItemTeste>;

// What one importer has of its own, as a worker of the program would: its
// connections to the central database (copies and stock) and to its
// terminal, and its user interface. The log and the situation are shared.
struct Importador {
    Importador(const db::ConnectionParams& banco, const db::ConnectionParams& pdv, long long caixa)
        : codcaixa(caixa) {
        for (auto [c, p] :
             {std::pair{&central, banco}, std::pair{&estoque, banco}, std::pair{&terminal, pdv}}) {
            c->defineParametros(p);
            c->conecta();
        }
    }

    std::optional<long long> recebe(LogArquivo& log, EstadoCaixas& estado) {
        AmbienteImportacao a{central,  terminal,
                             estoque,  ui,
                             log,      [this](const QString& t) { avisos << t; },
                             codcaixa, QString::number(codcaixa)};
        a.estado = &estado;
        return RecebeVendasCaixa(a);
    }

    long long codcaixa;
    db::Connection central{QStringLiteral("ZConnection1")};
    db::Connection estoque{QStringLiteral("DBPostgres")};
    db::Connection terminal{QStringLiteral("ConPDV")};
    RecordingUserInterface ui;
    QStringList avisos;
};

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

// Runs `f` on a thread of its own; a failure it raises is kept for the test.
class Linha {
public:
    explicit Linha(std::function<void()> f)
        : linha_([this, f = std::move(f)] {
              try {
                  f();
              } catch (const std::exception& e) {
                  erro_ = QString::fromUtf8(e.what());
              }
          }) {}
    QString junta() {
        linha_.join();
        return erro_;
    }

private:
    QString erro_;
    std::thread linha_;
};

struct Isolamento {
    const char* nome;
    bool serializavel;
};
void PrintTo(const Isolamento& i, std::ostream* saida) {
    *saida << i.nome;
}

class ImportConcorrenciaTest : public ConcorrenciaBase,
                               public ::testing::WithParamInterface<Isolamento> {};

// Two terminals imported at once, each by its own connections, post the
// same products in opposite orders: a sale's items A,B against B,A; a
// composite's components C,D against D,C; the same product twice (item by
// item); a composite given back. No deadlock, no failure, every sale once
// with its cash-book entry under a central key of its own (both terminals
// number their entries alike), the stock exact. Under serializable
// isolation the server refuses what another writer changed first; those
// transactions run again.
TEST_P(ImportConcorrenciaTest, TwoTerminalsPostTheSameProductsAtOnce) {
    constexpr int kVendas = 120;
    QString bancoDois;
    const std::unique_ptr<db::Connection> dois = novoTerminal(2, &bancoDois);
    // Each pattern of terminal 1 beside its mirror on terminal 2.
    const std::pair<Padrao, Padrao> pares[] = {
        {{{'A', 1}, {'B', 2}}, {{'B', 2}, {'A', 1}}}, {{{'X', 1}}, {{'Y', 1}}},
        {{{'C', 1}, {'D', 1}}, {{'D', 1}, {'C', 1}}}, {{{'X', 1}, {'X', 1}}, {{'Y', 1}, {'Y', 1}}},
        {{{'X', 1, true}}, {{'Y', 1, true}}},
    };
    std::vector<Padrao> padroesUm, padroesDois;
    for (const auto& [um, outro] : pares) {
        padroesUm.push_back(um);
        padroesDois.push_back(outro);
    }
    registraVendas(terminal(), 1, padroesUm, kVendas);
    registraVendas(*dois, 2, padroesDois, kVendas);
    if (GetParam().serializavel) serializavel();
    const long long deadlocksAntes = deadlocks();

    EstadoCaixas estado(relogio_);
    std::optional<long long> pendentes[2];
    QString erros[2];
    {
        Importador um(parametros(), parametrosServidor(bancoTerminal()), 1);
        Importador outro(parametros(), parametrosServidor(bancoDois), 2);
        Linha paralela([&] { pendentes[1] = outro.recebe(log_, estado); });
        try {
            pendentes[0] = um.recebe(log_, estado);
        } catch (const std::exception& e) {
            erros[0] = QString::fromUtf8(e.what());
        }
        erros[1] = paralela.junta();
    }

    EXPECT_EQ(erros[0] + erros[1], QString());
    EXPECT_EQ(textoLog(), QString());
    EXPECT_EQ(pendentes[0], 0);
    EXPECT_EQ(pendentes[1], 0);
    confereEstoque();
    for (long long codcaixa : {1, 2})
        EXPECT_EQ(numero(central(),
                         QStringLiteral("select count(distinct pdv_codigo) from venda where "
                                        "codcaixa = :c and pdv_codcaixa = :c"),
                         {{QStringLiteral("c"), codcaixa}}),
                  kVendas);
    EXPECT_EQ(contagem(QStringLiteral("venda")), 2 * kVendas);
    EXPECT_EQ(contagem(QStringLiteral("produtovenda")), itens_);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from produtovenda where "
                                               "baixouestoque is not true")),
              0);
    EXPECT_EQ(contagem(QStringLiteral("producao")), producoes_);
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), 2 * kVendas);
    EXPECT_EQ(numero(central(),
                     QStringLiteral(
                         "select count(distinct l.codlivrocaixa) from livrocaixa l join "
                         "pgtomovimentoecf p on p.codpgtomovimentoecf = l.codpgtomovimentoecf "
                         "join venda v on v.codvenda = p.codvenda and v.codcaixa = l.codcaixa")),
              2 * kVendas);
    EXPECT_EQ(deadlocks(deadlocksAntes), deadlocksAntes);
    const long long repetidas =
        estado.situacao(1)->transacoesRepetidas + estado.situacao(2)->transacoesRepetidas;
    // Under read committed the rows taken in one order leave nothing to run again.
    if (!GetParam().serializavel) {
        EXPECT_EQ(repetidas, 0);
    }
    RecordProperty("transacoesRepetidas", int(repetidas));
}

INSTANTIATE_TEST_SUITE_P(Isolamentos, ImportConcorrenciaTest,
                         ::testing::Values(Isolamento{"read_committed", false},
                                           Isolamento{"serializable", true}),
                         [](const ::testing::TestParamInfo<Isolamento>& i) {
                             return std::string(i.param.nome);
                         });

struct CasoRepeticao {
    const char* nome;
    Padrao venda;
};
void PrintTo(const CasoRepeticao& c, std::ostream* saida) {
    *saida << c.nome;
}

class ImportRepeticaoTest : public ConcorrenciaBase,
                            public ::testing::WithParamInterface<CasoRepeticao> {
protected:
    // Until a session of the central database other than `outro` waits for
    // a row lock; false after 10 s.
    bool esperaTrava(long long outro) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (numero(estoque(),
                       QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                      "current_database() and wait_event_type = 'Lock' and pid "
                                      "<> :p"),
                       {{QStringLiteral("p"), outro}}) > 0)
                return true;
            QThread::msleep(20);
        }
        return false;
    }
};

// Under serializable isolation, a posting that waited for another writer's
// change to its product is refused once that change commits; it runs again,
// is counted in the terminal's situation, and nothing reaches the log.
TEST_P(ImportRepeticaoTest, RefusedForAnotherWriterRunsAgainAndIsCounted) {
    registraVendas(terminal(), 1, {GetParam().venda}, 1);
    serializavel();
    db::Connection outro(QStringLiteral("retaguarda"));
    outro.defineParametros(parametros());
    outro.abreTransacao();
    outro.executa(QStringLiteral("update produto set quantidade = quantidade - 1 where "
                                 "codproduto = :p"),
                  {{QStringLiteral("p"), produtos_['A']}});
    const long long pidOutro = numero(outro, QStringLiteral("select pg_backend_pid()"));

    EstadoCaixas estado(relogio_);
    std::optional<long long> pendentes;
    Importador importador(parametros(), parametrosServidor(bancoTerminal()), 1);
    Linha importa([&] { pendentes = importador.recebe(log_, estado); });
    const bool esperou = esperaTrava(pidOutro);
    outro.confirmaTransacao();
    EXPECT_EQ(importa.junta(), QString());

    ASSERT_TRUE(esperou);
    EXPECT_EQ(textoLog(), QString());
    EXPECT_EQ(pendentes, 0);
    confereEstoque(1);
    EXPECT_EQ(estado.situacao(1)->transacoesRepetidas, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Postagens, ImportRepeticaoTest,
    ::testing::Values(CasoRepeticao{"two_products_in_one_posting", {{'A', 1}, {'B', 1}}},
                      CasoRepeticao{"one_product_twice_item_by_item", {{'A', 1}, {'A', 2}}}),
    [](const ::testing::TestParamInfo<CasoRepeticao>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace qv::test
