#include "ConcorrenciaImportacao.h"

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
        AmbienteImportacao a{{central, terminal, ui, log, [this](const QString& t) { avisos << t; },
                              codcaixa, QString::number(codcaixa)},
                             estoque};
        a.estadoCaixas = &estado;
        return RecebeVendasCaixa(a);
    }

    long long codcaixa;
    db::Connection central{QStringLiteral("ZConnection1")};
    db::Connection estoque{QStringLiteral("DBPostgres")};
    db::Connection terminal{QStringLiteral("ConPDV")};
    RecordingUserInterface ui;
    QStringList avisos;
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
