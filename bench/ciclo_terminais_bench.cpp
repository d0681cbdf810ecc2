// The whole cycle (`--sincronizar` of the built program) over many offline
// terminals of the sample store, one run per figure: 1, 10 and 30 current
// terminals with the default waits and with the export's waits at 0; 30
// terminals each with 100 waiting sales on the same five products (the
// central stock checked afterwards); 10 terminals of which one accepts
// connections and never answers. Needs the throw-away server (QV_TEST_PG*
// variables). The runs with a pool of terminal workers are made only when
// the program reads [sincronizacao] terminaisSimultaneos.
#include "CicloTerminais.h"

#include "logs/LogArquivo.h"

#include <QThread>
#include <cstdio>
#include <map>

namespace {

using bench::AjustesRodada;
using bench::LojaTerminais;
using qv::db::Connection;

constexpr int kTerminais = 30;
constexpr int kVendas = 100;
constexpr int kTempoLimite = 3;
// The pool the runs with workers use, once the program has one.
constexpr int kPool = 4;

const AjustesRodada kSemEsperas{false, kTempoLimite, 1};
const AjustesRodada kEsperasPadrao{true, kTempoLimite, 1};

// Brings every listed terminal up to date, untimed, so the timed run has
// nothing to move.
void poeEmDia(LojaTerminais& loja) {
    loja.sincroniza(kSemEsperas);
}

struct Medida {
    double sequencial = 0;
    double pool = 0; // 0 when the program has no pool
};

// The sequential figure and, where the program has a pool, the pool's.
Medida mede(LojaTerminais& loja, const QByteArray& rotulo, AjustesRodada a) {
    Medida m;
    m.sequencial = loja.sincroniza(a);
    std::printf("  %-44s %7.1f s\n", rotulo.constData(), m.sequencial);
    std::fflush(stdout);
    if (!bench::temPoolDeTerminais()) return m;
    // The pool runs: measured only when the setting exists.
    a.terminaisSimultaneos = kPool;
    m.pool = loja.sincroniza(a);
    std::printf("  %-44s %7.1f s  (pool %d; %.2f of the sequential run)\n", rotulo.constData(),
                m.pool, kPool, m.pool / m.sequencial);
    std::fflush(stdout);
    return m;
}

// 100 sales of three items each in a session of terminal i, over the same
// five products, each terminal in an order of its own (the odd ones
// backwards), every item taken from the terminal's stock.
void registraVendas(LojaTerminais& loja, int i, const QString& produtos, int rodada) {
    const qv::sample::TerminalExemplo& t = loja.resumo.terminais.at(size_t(i));
    Connection pdv;
    pdv.defineParametros(qv::test::parametrosServidor(loja.bancoTerminal(i)));
    pdv.executa(
        QStringLiteral(
            "with s as (insert into movimentoacumulado (codcaixa, codfuncionario, datainicial, "
            "saldofinal) values (:c, 1, '2026-12-13 08:00:00', 0) returning "
            "codmovimentoacumulado), "
            "v as (insert into venda (codmodeloserie, numeronf, codcaixa, codmovimentoacumulado, "
            "valortotal, status) select :m, :primeiro + g, :c, s.codmovimentoacumulado, 15, "
            "'Finalizada' from s, generate_series(1, :n) g returning codvenda, numeronf) "
            "insert into produtovenda (codvenda, codprodutovenda, codproduto, quantidade, "
            "valortotal, baixouestoque, voltouestoque) select v.codvenda, j, (cast(:p as "
            "bigint[]))[1 + ((v.numeronf + :sentido * j) % 5 + 5) % 5], 1, 5, true, false from "
            "v, generate_series(1, 3) j"),
        {{QStringLiteral("c"), t.codcaixa},
         {QStringLiteral("m"), t.codmodeloserie},
         {QStringLiteral("n"), kVendas},
         {QStringLiteral("primeiro"), 900000 + 1000 * rodada},
         {QStringLiteral("p"), produtos},
         {QStringLiteral("sentido"), i % 2 == 0 ? 1 : -1}});
}

// The central stock of the five products, by code.
std::map<long long, double> estoque(Connection& central, const QString& produtos) {
    const qv::db::Result r =
        central.executa(QStringLiteral("select codproduto, quantidade from produto where "
                                       "codproduto = any(cast(:p as bigint[]))"),
                        {{QStringLiteral("p"), produtos}});
    std::map<long long, double> e;
    for (int i = 0; i < r.linhas(); ++i)
        e[r.valor(i, 0).toLongLong()] = r.valor(i, 1).toDouble();
    return e;
}

// The server counts a deadlock in its statistics by the time the session
// that met it has ended; the program's have just ended, so a count above
// `antes` is waited for a moment.
long long deadlocks(Connection& central, long long antes = -1) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        const long long n =
            central
                .executa(QStringLiteral(
                    "select deadlocks from pg_stat_database where datname = current_database()"))
                .valor(0, 0)
                .toLongLong();
        if (antes < 0 || n != antes || t.elapsed() >= 2000) return n;
        QThread::msleep(100);
    }
}

// The figure of 100 new sales on each terminal, and whether the central
// database holds exactly what the terminals sent.
bool vendasNoMesmoEstoque(LojaTerminais& loja, const AjustesRodada& a, int rodada) {
    Connection& central = loja.central;
    // Five plain products, as an array literal.
    const QString produtos =
        central
            .executaSimples(QStringLiteral(
                "select '{' || string_agg(codproduto::text, ',') || '}' from (select codproduto "
                "from produto p where tipo = 'Normal' and venderestoquesecundario is not true and "
                "coalesce(quantidademaxima, 0) = 0 and not exists (select 1 from "
                "produtoorigemfinal o where o.codprodutofinal = p.codproduto) order by "
                "codproduto limit 5) c"))
            .texto(0, 0);
    for (int i = 0; i < kTerminais; ++i)
        registraVendas(loja, i, produtos, rodada);
    std::map<long long, double> esperado = estoque(central, produtos);
    for (int i = 0; i < kTerminais; ++i) {
        Connection pdv;
        pdv.defineParametros(qv::test::parametrosServidor(loja.bancoTerminal(i)));
        const qv::db::Result r = pdv.executaSimples(QStringLiteral(
            "select pv.codproduto, sum(pv.quantidade) from produtovenda pv join venda v on "
            "v.codvenda = pv.codvenda where v.sincronizado is false and pv.baixouestoque group "
            "by 1"));
        for (int k = 0; k < r.linhas(); ++k)
            esperado[r.valor(k, 0).toLongLong()] -= r.valor(k, 1).toDouble();
    }
    const QString vendasCentrais = QStringLiteral("select count(*) from venda where pdv_codcaixa "
                                                  "is not null");
    const long long vendasAntes = central.executaSimples(vendasCentrais).valor(0, 0).toLongLong();
    const long long deadlocksAntes = deadlocks(central);
    const qsizetype logAntes = loja.textoLog().size();

    const double s = loja.sincroniza(a);

    const long long chegaram =
        central.executaSimples(vendasCentrais).valor(0, 0).toLongLong() - vendasAntes;
    long long naoMarcadas = 0;
    for (int i = 0; i < kTerminais; ++i) {
        Connection pdv;
        pdv.defineParametros(qv::test::parametrosServidor(loja.bancoTerminal(i)));
        naoMarcadas += pdv.executaSimples(QStringLiteral("select count(*) from venda where "
                                                         "sincronizado is false"))
                           .valor(0, 0)
                           .toLongLong();
    }
    const QString novoLog = loja.textoLog().mid(logAntes);
    const long long entradasLog = novoLog.count(qv::LogArquivo::separador());
    const std::map<long long, double> depois = estoque(central, produtos);
    bool exato = depois.size() == esperado.size();
    QByteArray estoques;
    for (const auto& [codproduto, quantidade] : esperado) {
        const auto d = depois.find(codproduto);
        const double obtido = d == depois.end() ? -1 : d->second;
        exato = exato && obtido == quantidade;
        estoques += " " + QByteArray::number(codproduto) + ": " + QByteArray::number(obtido) +
                    " (expected " + QByteArray::number(quantidade) + ")";
    }
    const QByteArray rotulo =
        "30 terminals x 100 sales, waits 0" +
        (a.terminaisSimultaneos > 1 ? ", pool " + QByteArray::number(a.terminaisSimultaneos)
                                    : QByteArray());
    std::printf("  %-44s %7.1f s\n", rotulo.constData(), s);
    std::printf("    sales arrived %lld of %d, left unflagged on the terminals %lld\n", chegaram,
                kTerminais * kVendas, naoMarcadas);
    std::printf("    central stock of the five products:%s\n", estoques.constData());
    std::printf("    stock exact: %s; log entries written in the run: %lld; deadlocks counted "
                "by the server: %lld\n",
                exato ? "yes" : "NO", entradasLog,
                deadlocks(central, deadlocksAntes) - deadlocksAntes);
    std::fflush(stdout);
    return exato && chegaram == kTerminais * kVendas && naoMarcadas == 0;
}

} // namespace

int main() {
    try {
        std::printf("whole cycle (--sincronizar) through the program's command line; %s\n",
                    bench::cargaDaMaquina().constData());
        const bool pool = bench::temPoolDeTerminais();
        std::printf("terminals visited one by one ([sincronizacao] terminaisSimultaneos=1)%s\n",
                    pool ? ""
                         : "; runs with a pool: not measured, this build has no "
                           "[sincronizacao] terminaisSimultaneos");
        QElapsedTimer total;
        total.start();
        LojaTerminais loja(kTerminais);
        loja.ativa(kTerminais);
        std::printf("  %-44s %7.1f s\n", "first cycle, 30 new terminals, waits 0",
                    loja.sincroniza(kSemEsperas));

        mede(loja, "30 current terminals, default waits", kEsperasPadrao);
        mede(loja, "30 current terminals, waits 0", kSemEsperas);
        bool vendas = vendasNoMesmoEstoque(loja, kSemEsperas, 0);
        if (pool) {
            // The pool's own sales: the import side by side.
            AjustesRodada a = kSemEsperas;
            a.terminaisSimultaneos = kPool;
            vendas = vendasNoMesmoEstoque(loja, a, 1) && vendas;
        }
        Medida dezSemEsperas;
        for (int n : {10, 1}) {
            loja.ativa(n);
            poeEmDia(loja);
            const QByteArray rotulo =
                QByteArray::number(n) + " current terminal" + (n > 1 ? "s" : "") + ", ";
            mede(loja, rotulo + "default waits", kEsperasPadrao);
            const Medida m = mede(loja, rotulo + "waits 0", kSemEsperas);
            if (n == 10) dezSemEsperas = m;
        }

        // Terminal 10 accepts connections and never answers.
        const qv::test::TerminalSilencioso mudo(qv::test::parametrosServidor().porta);
        loja.ativa(10);
        loja.enderecoDe(9, mudo.ip());
        poeEmDia(loja);
        std::printf("  silent terminal at %s, [conexao] tempolimite=%d:\n", qPrintable(mudo.ip()),
                    kTempoLimite);
        const Medida comMudo = mede(loja, "10 terminals, one silent, waits 0", kSemEsperas);
        std::printf("    the silent terminal adds %.1f s to the run, %.1f x tempolimite\n",
                    comMudo.sequencial - dezSemEsperas.sequencial,
                    (comMudo.sequencial - dezSemEsperas.sequencial) / kTempoLimite);
        if (comMudo.pool > 0)
            std::printf("    with the pool it adds %.1f s, %.1f x tempolimite\n",
                        comMudo.pool - dezSemEsperas.pool,
                        (comMudo.pool - dezSemEsperas.pool) / kTempoLimite);

        std::printf("benchmark's own run time %.0f s; %s\n", double(total.elapsed()) / 1e3,
                    bench::cargaDaMaquina().constData());
        return vendas ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
