// Change-log purge on a central product log of 2,000,000 entries (or
// QV_BENCH_ENTRADAS) whose terminal is current: the time the purge takes per
// 100,000 entries, and the export cycle's incremental pass over 1,000 new
// product changes before and after the purge, in the same run. Needs the
// throw-away server (QV_TEST_PG* variables).
#include "LojaGrande.h"

#include "export/PurgaLogs.h"

#include <cstdio>
#include <cstdlib>

namespace {

using qv::db::Connection;

constexpr int kMudancas = 1000;

long long maximo(Connection& c) {
    return c.executa(QStringLiteral("select coalesce(max(id), 0) from offline_produto"))
        .valor(0, 0)
        .toLongLong();
}

// The pass the terminal gets for the next kMudancas product changes: the
// whole cycle, and the change-log read inside it on its own.
struct Passagem {
    double cicloMs = 0;
    double leituraMs = 0;
};

Passagem passagem(bench::Programa& programa, int rodada) {
    Connection& central = programa.dm->ZConnection1;
    const long long antes = maximo(central);
    central.executaSimples(
        QStringLiteral(
            "update produto set preco = preco + 1 where codproduto > %1 and codproduto <= %2")
            .arg((rodada - 1) * kMudancas)
            .arg(rodada * kMudancas));
    Passagem p;
    QElapsedTimer t;
    t.start();
    central.executa(
        QStringLiteral("select codigo, deletado from offline_produto where id > :id group by 1,2 "
                       "order by deletado desc ,codigo"),
        {{QStringLiteral("id"), antes}});
    p.leituraMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    programa.exporta();
    p.cicloMs = double(t.nsecsElapsed()) / 1e6;
    return p;
}

} // namespace

int main() {
    try {
        const char* variavel = std::getenv("QV_BENCH_ENTRADAS");
        const long long entradas = variavel ? std::atoll(variavel) : 2000000;
        const bench::Bancos bancos{"qvbenchcentral", "qvbenchpdv"};
        const qv::db::ConnectionParams pc = qv::test::parametrosServidor(bancos.nomes[0]);
        bench::Programa programa(pc);
        Connection& central = programa.dm->ZConnection1;
        bench::lojaGrande(central, bancos.nomes[1]);
        programa.exporta();

        // The stock debits of a long run of imported sales.
        central.executa(QStringLiteral("insert into offline_produto (codigo, deletado) "
                                       "select 1 + g % 50000, false from generate_series(1, :n) g"),
                        {{QStringLiteral("n"), entradas}});
        central.executaSimples(QStringLiteral("analyze offline_produto"));
        // The terminal holds them all (its cycle would have brought it there).
        Connection pdv;
        pdv.defineParametros(qv::test::parametrosServidor(bancos.nomes[1]));
        pdv.executa(QStringLiteral("update caixa set versao_produto = :v where codcaixa = 1"),
                    {{QStringLiteral("v"), maximo(central)}});
        programa.exporta(); // records the terminal's versions centrally
        const long long noLog = bench::conta(central, QStringLiteral("offline_produto"));

        const Passagem antes = passagem(programa, 1);

        qv::PurgaLogs purga({30, 7, 24 * 3600 * 1000, 5000});
        QElapsedTimer t;
        t.start();
        const qv::ResultadoPurga r = purga.executa(central, programa.log);
        const double purgaMs = double(t.nsecsElapsed()) / 1e6;
        const long long restam = bench::conta(central, QStringLiteral("offline_produto"));

        const Passagem depois = passagem(programa, 2);
        const QString soma =
            QStringLiteral("select sum(preco)::text from produto where codproduto <= %1")
                .arg(2 * kMudancas);
        const bool chegou = pdv.executa(soma).texto(0, 0) == central.executa(soma).texto(0, 0);

        std::printf("change-log purge: central offline_produto of %lld entries, terminal current\n",
                    noLog);
        std::printf(
            "entries removed                      %9lld in %d batches of 5000 (%lld left)\n",
            r.removidas, r.lotes, restam);
        std::printf(
            "purge                                %9.1f ms  (%.1f ms per 100,000 entries)\n",
            purgaMs, r.removidas ? purgaMs * 100000.0 / double(r.removidas) : 0.0);
        std::printf("incremental pass, %d product changes:\n", kMudancas);
        std::printf("  before purge: export cycle %9.1f ms, change-log read %7.2f ms\n",
                    antes.cicloMs, antes.leituraMs);
        std::printf("  after purge:  export cycle %9.1f ms, change-log read %7.2f ms\n",
                    depois.cicloMs, depois.leituraMs);
        std::printf("terminal reached the central prices  %s\n", chegou ? "yes" : "NO");
        return chegou && restam < noLog ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
