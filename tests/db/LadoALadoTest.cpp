#include "ConcorrenciaImportacao.h"

#include "connections/EstadoCaixas.h"
#include "connections/SituacaoCentral.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/Result.h"
#include "import/RecebeCaixas.h"
#include "visita/VisitaCaixas.h"

#include <QFile>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>

namespace qv::test {
namespace {

// The import cycle with its terminals visited side by side, through the data
// module the program uses: terminals 1 to `caixas`, workers as the settings say.
class LadoALadoTest : public ConcorrenciaBase {
protected:
    void prepara(int caixas, int simultaneos) {
        for (long long c = 2; c <= caixas; ++c)
            outros_.push_back(novoTerminal(c));
        escreveIni(QStringLiteral("[sincronizacao]\nterminaisSimultaneos=%1\n").arg(simultaneos));
        ASSERT_TRUE(dm1_.ConectaBanco());
        ui_ = RecordingUserInterface();
        dm1_.QListaCaixa.defineAoMudar(
            [this] { maiorEmCurso_ = std::max(maiorEmCurso_, dm1_.QListaCaixa.emCurso().size()); });
    }
    db::Connection& caixa(long long codcaixa) {
        return codcaixa == 1 ? terminal() : *outros_[size_t(codcaixa - 2)];
    }
    void ciclo(UserInterface& ui, AjustesImportacao ajustes) {
        ajustes.esperaInicialMs = 0;
        RecebeCaixas(
            dm1_, conexao_.DBPostgres, log_, ui, [this](const QString& t) { avisos_ << t; },
            ajustes);
    }
    QVariant importadoEm(long long codcaixa) {
        return valor(central(),
                     QStringLiteral("select datahoraimportacao from caixa where codcaixa = :c"),
                     {{QStringLiteral("c"), codcaixa}});
    }
    long long vendasCentrais(long long codcaixa) {
        return numero(central(), QStringLiteral("select count(*) from venda where codcaixa = :c"),
                      {{QStringLiteral("c"), codcaixa}});
    }
    long long marcadas(long long codcaixa) {
        return numero(caixa(codcaixa),
                      QStringLiteral("select count(*) from venda where sincronizado"));
    }

    TDMConexao conexao_{log_, relogio_};
    TDM1 dm1_{caminhos_, log_, ui_, conexao_};
    std::vector<std::unique_ptr<db::Connection>> outros_;
    size_t maiorEmCurso_ = 0;
};

// Four terminals, four workers: the even terminals post the odd ones' sales
// in the opposite order (A,B against B,A; composite X against Y, whose
// components are listed the other way round). Each worker on its own
// connections: every sale once, no failure, no deadlock, the stock exact,
// every terminal stamped and its situation recorded.
TEST_F(LadoALadoTest, FourWorkersPostTheSameProductsThroughTheCycle) {
    constexpr int kCaixas = 4;
    constexpr int kVendas = 40;
    prepara(kCaixas, 4);
    const std::vector<Padrao> impares = {{{'A', 1}, {'B', 2}}, {{'X', 1}}, {{'C', 1}, {'D', 1}}};
    const std::vector<Padrao> pares = {{{'B', 2}, {'A', 1}}, {{'Y', 1}}, {{'D', 1}, {'C', 1}}};
    for (long long c = 1; c <= kCaixas; ++c)
        registraVendas(caixa(c), c, c % 2 ? impares : pares, kVendas);
    const long long deadlocksAntes = deadlocks();

    EstadoCaixas estado(relogio_);
    AjustesImportacao ajustes;
    ajustes.estado = &estado;
    ciclo(ui_, ajustes);

    EXPECT_EQ(textoLog(), QString());
    EXPECT_EQ(avisos_, QStringList());
    EXPECT_GE(maiorEmCurso_, 2u) << "terminals were not worked on side by side";
    EXPECT_TRUE(dm1_.QListaCaixa.emCurso().empty());
    confereEstoque();
    EXPECT_EQ(contagem(QStringLiteral("venda")), kCaixas * kVendas);
    EXPECT_EQ(contagem(QStringLiteral("produtovenda")), itens_);
    EXPECT_EQ(contagem(QStringLiteral("producao")), producoes_);
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), kCaixas * kVendas);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(distinct codvenda) from "
                                               "pgtomovimentoecf")),
              kCaixas * kVendas);
    for (long long c = 1; c <= kCaixas; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(vendasCentrais(c), kVendas);
        EXPECT_EQ(marcadas(c), kVendas);
        EXPECT_FALSE(importadoEm(c).isNull());
        const std::optional<SituacaoCaixa> s = estado.situacao(c);
        ASSERT_TRUE(s && s->ultimaImportacao);
        EXPECT_FALSE(s->importacaoFalhou);
        EXPECT_EQ(s->vendasPendentes, 0);
    }
    EXPECT_EQ(deadlocks(deadlocksAntes), deadlocksAntes);
    // The progress bar counts terminals, one step each; the workers' own
    // calls never reach it (it is cleared after the walk).
    EXPECT_EQ(ui_.progressosIniciados, (std::vector<int>{kCaixas, 0}));
    EXPECT_EQ(ui_.avancos, kCaixas);
}

// Stopped once four sales are under way: no worker takes another terminal,
// each one stops between two sales. What arrived arrived whole and is
// flagged on its terminal; nothing else moved; no terminal is stamped.
class InterrompeNaQuartaVenda : public RecordingUserInterface {
public:
    std::atomic<bool> interrompe{false};
    void MostraStatus(const QString& texto) override {
        RecordingUserInterface::MostraStatus(texto);
        if (texto.contains(QStringLiteral("Recebe Venda ")) && ++vendas_ == 4) interrompe = true;
    }

private:
    int vendas_ = 0;
};

TEST_F(LadoALadoTest, AStopRequestStopsEveryWorkerBetweenTwoSales) {
    constexpr int kCaixas = 6;
    constexpr int kVendas = 12;
    prepara(kCaixas, 3);
    const long long p = produtos_['A'];
    for (long long c = 1; c <= kCaixas; ++c)
        registraVendas(caixa(c), c, {{{'A', 1}}}, kVendas);

    EstadoCaixas estado(relogio_);
    InterrompeNaQuartaVenda ui;
    AjustesImportacao ajustes;
    ajustes.estado = &estado;
    ajustes.interrompe = &ui.interrompe;
    ciclo(ui, ajustes);

    ASSERT_TRUE(ui.interrompe);
    EXPECT_EQ(textoLog(), QString());
    long long chegaram = 0;
    for (long long c = 1; c <= kCaixas; ++c) {
        SCOPED_TRACE(c);
        const long long vendas = vendasCentrais(c);
        EXPECT_LT(vendas, kVendas) << "a worker went on after the stop request";
        EXPECT_EQ(marcadas(c), vendas);
        EXPECT_TRUE(importadoEm(c).isNull());
        chegaram += vendas;
        // The first three terminals were taken before the stop; the others never.
        EXPECT_EQ(estado.situacao(c).has_value(), c <= 3);
    }
    EXPECT_GE(chegaram, 1);
    EXPECT_EQ(contagem(QStringLiteral("produtovenda")), chegaram) << "a sale stopped half-way";
    EXPECT_DOUBLE_EQ(estoque(p), kEstoqueInicial - double(chegaram));
    EXPECT_TRUE(dm1_.QListaCaixa.emCurso().empty());
}

// One worker: the terminals in the list's order, on the calling thread and
// the data module's own connections, log entries as they always were.
// Three: each terminal once, on the workers' own threads and connections
// (the situation's writer and the time stamps included: the module's central
// connection is not touched during the walk), each log entry naming its
// terminal.
TEST_F(LadoALadoTest, WorkersVisitEachTerminalOnceOnTheirOwnConnections) {
    constexpr int kCaixas = 5;
    prepara(kCaixas, 1);
    for (const int simultaneos : {1, 3}) {
        SCOPED_TRACE(simultaneos);
        QFile::remove(caminhos_.arquivoLog());
        QMutex trava;
        std::vector<long long> ordem;
        std::set<QThread*> threads;
        bool conexoesDoModulo = false;
        bool outrasConexoes = false;
        EstadoCaixas estado(relogio_);
        GravaSituacaoCentral gravador(dm1_.ZConnection1, log_);
        estado.defineGravador(&gravador);
        Visita visita = visitaDoCiclo(dm1_, log_, ui_, {}, LadoCiclo::Importacao, &estado, nullptr);
        visita.simultaneos = simultaneos;
        dm1_.QListaCaixa.Refresh();
        const long long comandosAntes = dm1_.ZConnection1.contadores().comandos;
        visitaCaixas(dm1_.QListaCaixa, visita, [&](const CaixaVisitado& v) {
            log_.GravaLog(QStringLiteral("Teste"),
                          QStringLiteral("caixa ") + v.registro.numerocaixa);
            // Long enough for the workers' visits to overlap.
            QThread::msleep(150);
            const QMutexLocker travado(&trava);
            ordem.push_back(v.registro.codcaixa);
            threads.insert(QThread::currentThread());
            const bool doModulo =
                &v.visitante.terminal == &dm1_.ConPDV && v.visitante.central == &dm1_.ZConnection1;
            (doModulo ? conexoesDoModulo : outrasConexoes) = true;
            return true;
        });
        const long long comandosCentrais = dm1_.ZConnection1.contadores().comandos - comandosAntes;
        const QString log = textoLog();
        EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from situacao_caixa where "
                                                   "ultimaimportacao is not null")),
                  kCaixas);
        if (simultaneos == 1) {
            EXPECT_GT(comandosCentrais, 0);
            EXPECT_EQ(ordem, (std::vector<long long>{1, 2, 3, 4, 5}));
            EXPECT_EQ(threads, std::set<QThread*>{QThread::currentThread()});
            EXPECT_FALSE(outrasConexoes);
            EXPECT_FALSE(log.contains(QStringLiteral("[Caixa"))) << log.toStdString();
        } else {
            std::sort(ordem.begin(), ordem.end());
            EXPECT_EQ(ordem, (std::vector<long long>{1, 2, 3, 4, 5}));
            EXPECT_FALSE(threads.contains(QThread::currentThread()));
            EXPECT_GE(threads.size(), 2u);
            EXPECT_LE(threads.size(), 3u);
            EXPECT_FALSE(conexoesDoModulo);
            EXPECT_EQ(comandosCentrais, 0);
            for (int c = 1; c <= kCaixas; ++c)
                EXPECT_TRUE(log.contains(QStringLiteral(":[Caixa %1] caixa %1").arg(c)))
                    << log.toStdString();
        }
        for (int c = 1; c <= kCaixas; ++c)
            EXPECT_FALSE(importadoEm(c).isNull());
        executa(central(), QStringLiteral("update caixa set datahoraimportacao = null"));
        executa(central(), QStringLiteral("delete from situacao_caixa"));
    }
}

// A pass that raises (a central statement of the cycle failed) ends the
// walk: the error reaches the caller once the other worker's terminal is
// done, and no worker takes another terminal.
TEST_F(LadoALadoTest, AnErrorOfOnePassReachesTheCallerAfterTheOtherWorkersEnd) {
    prepara(5, 2);
    QMutex trava;
    std::vector<long long> visitados;
    bool primeiraAoFim = false;
    Visita visita = visitaDoCiclo(dm1_, log_, ui_, {}, LadoCiclo::Importacao, nullptr, nullptr);
    dm1_.QListaCaixa.Refresh();
    const auto passagem = [&](const CaixaVisitado& v) {
        {
            const QMutexLocker travado(&trava);
            visitados.push_back(v.registro.codcaixa);
        }
        if (v.registro.codcaixa == 2) throw std::runtime_error("falhou no central");
        QThread::msleep(400);
        const QMutexLocker travado(&trava);
        primeiraAoFim = true;
        return true;
    };
    EXPECT_THROW(visitaCaixas(dm1_.QListaCaixa, visita, passagem), std::runtime_error);
    std::sort(visitados.begin(), visitados.end());
    EXPECT_EQ(visitados, (std::vector<long long>{1, 2}));
    EXPECT_TRUE(primeiraAoFim) << "the walk ended before its other worker";
    EXPECT_FALSE(importadoEm(1).isNull());
    EXPECT_TRUE(importadoEm(2).isNull());
    EXPECT_TRUE(dm1_.QListaCaixa.emCurso().empty());
}

} // namespace
} // namespace qv::test
