// One import of 1,000 sales from one terminal, each with a composite item, an
// item that takes its stock from an origin product and a plain one, two
// payments (one with two receivables and a cheque), a fiscal receipt, an XML
// and a request-log row, plus 20 closed cash sessions with a supply and a
// withdrawal each. Prints the time per sale beside the median round trip of
// "select 1" in the same run and the statements per sale; the ratio is the
// time per sale over (statements per sale x round trip). Needs the
// throw-away server (QV_TEST_PG* variables).
#include "ApoioBench.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/RecebeCaixas.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "ui/UserInterface.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using qv::db::Connection;

// The sales insert puts sale g in session (g - 1) / (kVendas / kSessoes) + 1 using integer
// division, so every sale lands in one of sessions 1..kSessoes only when kVendas is a nonzero
// multiple of kSessoes; with 1000 and 20, sales 1..50 go to session 1 and 951..1000 to session 20.
constexpr int kVendas = 1000;
constexpr int kSessoes = 20;

// Both databases need these rows: sales reference cash register 1 and model/series 1, and payments
// use forms 1 and 2. Form 2 is the one that later gets receivables and a cheque.
void cadastros(Connection& c) {
    c.executaSimples(QStringLiteral(
        "insert into modeloserie (codmodeloserie, modelo, serie) values (1, '65', '1');"
        "insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline) values (1, '1', 1, "
        "true);"
        "insert into formapagamento (codformapagamento, descricao) values (1, 'DINHEIRO'), (2, "
        "'CREDIARIO');"));
}

// The central store: composite 1 of 0.5 of 2 and 3 of 3; product 4 takes
// 0.25 of origin 5 per unit; 6 is plain.
void loja(Connection& c) {
    cadastros(c);
    // Each sale sells 2 units of products 1, 4 and 6. Over 1000 sales, composite 1 takes 1000 of
    // product 2 and 6000 of product 3, product 4 takes 500 of origin 5, and product 6 loses 2000,
    // all well inside the 100000 on hand. The configuracao2 insert adds its row only when the
    // schema did not already seed one.
    c.executaSimples(QStringLiteral(
        "update configuracao set utilizabaixaautomaticacomposicao = true;"
        "insert into configuracao2 (codconfiguracao) select 1 where not exists (select 1 from "
        "configuracao2);"
        "insert into produto (codproduto, descricao, tipo, quantidade) values (1, 'COMPOSTO', "
        "'Composto', 0),"
        " (2, 'COMPONENTE A', 'Normal', 100000), (3, 'COMPONENTE B', 'Normal', 100000),"
        " (4, 'DOSE', 'Produto Baixar', 0), (5, 'GARRAFA', 'Normal', 100000), (6, 'SIMPLES', "
        "'Normal', 100000);"
        "insert into produtoorigemfinal (codprodutofinal, codprodutoorigem, quantidade, tipo) "
        "values"
        " (1, 2, 0.5, 'Composto'), (1, 3, 3, 'Composto'), (4, 5, 0.25, 'Produto Baixar');"));
}

// Fills the terminal with what it hands to an import: sessions, cash operations, sales and
// everything hanging off each sale.
void vendas(Connection& t) {
    cadastros(t);
    t.executa(QStringLiteral("insert into movimentoacumulado (codmovimentoacumulado, codcaixa, "
                             "codfuncionario, datainicial, "
                             "datafinal, saldofinal) select g, 1, 1, timestamp '2026-11-01 08:00' "
                             "+ g * interval '1 day', "
                             "timestamp '2026-11-01 20:00' + g * interval '1 day', 100 from "
                             "generate_series(1, :s) g"),
              {{QStringLiteral("s"), kSessoes}});
    // Every session gets two operations of 100: a supply 5 minutes after it opens and a withdrawal
    // 11 hours after, which is still before its 20:00 close.
    t.executaSimples(QStringLiteral("insert into operadordecaixa (codmovimentoacumulado, codcaixa, "
                                    "datahoraaberutra, tipo, valoroperacao) "
                                    "select m.codmovimentoacumulado, 1, m.datainicial + x.d, "
                                    "x.tipo, 100 from movimentoacumulado m, "
                                    "(values (interval '5 minutes', 'Suprimento'), (interval '11 "
                                    "hours', 'Sangria')) x(d, tipo);"));
    // Sale g is stamped 09:00 on its session's day plus g * 20 seconds. Sale 1000 is therefore
    // 20000 s, or 5 h 33 min 20 s, later at 14:33:20, so every sale stays inside its session's
    // 08:00 to 20:00 window.
    t.executa(QStringLiteral(
                  "insert into venda (codvenda, codmodeloserie, numeronf, codcaixa, codcliente, "
                  "codmovimentoacumulado, "
                  "datahora, status, valortotal) select g, 1, g, 1, 0, (g - 1) / (:n / :s) + 1, "
                  "timestamp '2026-11-01 09:00' + ((g - 1) / (:n / :s) + 1) * interval '1 day' + g "
                  "* interval '20 "
                  "seconds', 'Finalizada', 30 from generate_series(1, :n) g"),
              {{QStringLiteral("n"), kVendas}, {QStringLiteral("s"), kSessoes}});
    // The two payments of 15 add up to the sale's total of 30. The credit payment's two
    // receivables of 7.5 and its cheque of 15 each match that payment. setval moves the venda and
    // movimentoacumulado sequences to 100000, so keys they generate start above the explicit
    // 1..1000 and 1..20.
    t.executaSimples(QStringLiteral(
        "insert into produtovenda (codvenda, codprodutovenda, codproduto, quantidade, valortotal, "
        "baixouestoque) "
        "select v.codvenda, i.n, i.p, 2, 10, true from venda v, (values (1, 1), (2, 4), (3, 6)) "
        "i(n, p);"
        "insert into nfce (codvenda, numero, status) select codvenda, numeronf, 'Autorizada' from "
        "venda;"
        "insert into xmlvenda (codvenda, data, xml) select codvenda, datahora, '<nfe/>' from venda;"
        "insert into pgtomovimentoecf (codvenda, codformapagamento, codmovimentoacumulado, "
        "datahora, valor) "
        "select codvenda, f, codmovimentoacumulado, datahora + f * interval '1 second', 15 from "
        "venda, "
        "generate_series(1, 2) f;"
        "insert into contasareceber (codvenda, codpgtomovimentoecf, codmovimentoacumulado, "
        "documento, valor) "
        "select codvenda, codpgtomovimentoecf, codmovimentoacumulado, codvenda || '-' || p, 7.5 "
        "from "
        "pgtomovimentoecf, generate_series(1, 2) p where codformapagamento = 2;"
        "insert into cheque (codvenda, codpgtomovimentoecf, numerocheque, valor) select codvenda, "
        "codpgtomovimentoecf, '000001', 15 from pgtomovimentoecf where codformapagamento = 2;"
        "insert into logst (codvenda, datahorasolicitacao, tipo) select codvenda, datahora, "
        "'venda' from venda;"
        "select setval(pg_get_serial_sequence(t, c), 100000) from (values ('venda', 'codvenda'), "
        "('movimentoacumulado', 'codmovimentoacumulado')) x(t, c);"));
}

// Wall-clock time for the file log, which needs a clock.
class Relogio : public qv::Clock {
public:
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
};

} // namespace

// Creates both databases before anything else and returns 1 when the server cannot be reached.
int main() {
    QString central, terminal;
    try {
        central = qv::test::criaBancoComEsquema(QStringLiteral("qvbenchcentral"));
        terminal = qv::test::criaBancoComEsquema(QStringLiteral("qvbenchpdv"));
    } catch (const qv::db::DbError& e) {
        std::fprintf(stderr, "no server: %s\n", e.what());
        return 1;
    }
    int saida = 0;
    try {
        // zc and estoque both open the central database, and pdv opens the terminal. Keeping them
        // apart gives separate counters for each role.
        Connection zc(QStringLiteral("ZConnection1")), pdv(QStringLiteral("ConPDV")),
            estoque(QStringLiteral("DBPostgres"));
        zc.defineParametros(qv::test::parametrosServidor(central));
        estoque.defineParametros(qv::test::parametrosServidor(central));
        pdv.defineParametros(qv::test::parametrosServidor(terminal));
        loja(zc);
        vendas(pdv);
        // The log files go into a temporary folder, which is removed together with pasta when main
        // ends.
        QTemporaryDir pasta;
        Relogio relogio;
        bench::InterfaceMuda ui;
        qv::LogArquivo log{qv::ProgramPaths(pasta.path()), relogio, &ui};
        const qv::AmbienteImportacao ambiente{{zc, pdv, ui, log, {}, 1, QStringLiteral("1")},
                                              estoque};

        // The round trip is measured before the counters are read, so its own select 1 statements
        // are not charged to the import.
        const double rtt = bench::medianaIdaEVolta(zc);
        const Connection::Contadores a[] = {zc.contadores(), pdv.contadores(),
                                            estoque.contadores()};
        Connection* conexoes[] = {&zc, &pdv, &estoque};
        // Index 0 holds the program's CPU and indexes 1 to 3 hold each server's CPU, in the order
        // of conexoes. That puts cpu[i + 1] beside nomes[i] in the printout below.
        double cpuAntes[4] = {bench::cpuClienteMs()};
        for (int i = 0; i < 3; ++i)
            cpuAntes[i + 1] = bench::cpuServidorMs(*conexoes[i]);
        QElapsedTimer t;
        t.start();
        // Only the import itself falls inside the timed span.
        qv::importaTerminal(ambiente);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        double cpu[4] = {bench::cpuClienteMs() - cpuAntes[0]};
        for (int i = 0; i < 3; ++i)
            cpu[i + 1] = bench::cpuServidorMs(*conexoes[i]) - cpuAntes[i + 1];
        const Connection::Contadores d[] = {zc.contadores(), pdv.contadores(),
                                            estoque.contadores()};
        const char* nomes[] = {"central", "terminal", "stock"};
        long long comandos = 0, idas = 0;
        std::printf("%d sales (3 items, 2 payments, 2 receivables, 1 cheque, receipt, XML, request "
                    "log each), "
                    "%d closed sessions; one import, loopback TCP\n",
                    kVendas, kSessoes);
        // Totals over the three connections feed the overall per-sale figures, and each
        // connection's share is printed on its own line.
        for (int i = 0; i < 3; ++i) {
            comandos += d[i].comandos - a[i].comandos;
            idas += d[i].idas - a[i].idas;
            std::printf("  %-9s statements/sale %7.2f   round trips/sale %7.2f\n", nomes[i],
                        double(d[i].comandos - a[i].comandos) / kVendas,
                        double(d[i].idas - a[i].idas) / kVendas);
        }
        // The count is taken on the central database, where imported sales land. It decides the
        // exit code below.
        const long long importadas =
            zc.executa(QStringLiteral("select count(*) from venda")).valor(0, 0).toLongLong();
        const double porVenda = ms / kVendas;
        const double comandosPorVenda = double(comandos) / kVendas;
        std::printf("CPU per sale           program %.3f ms, servers: central %.3f, terminal %.3f, "
                    "stock %.3f ms\n",
                    cpu[0] / kVendas, cpu[1] / kVendas, cpu[2] / kVendas, cpu[3] / kVendas);
        std::printf("sales arrived          %lld\n", importadas);
        std::printf("median select 1        %.4f ms\n", rtt);
        std::printf("time per sale          %.3f ms\n", porVenda);
        std::printf("statements per sale    %.2f (round trips %.2f)\n", comandosPorVenda,
                    double(idas) / kVendas);
        // If a sale costs 30 statements and select 1 takes 0.05 ms, the floor is 1.5 ms per sale.
        // A measured 2 ms per sale would then print 1.33.
        std::printf("ratio                  %.2f  (time per sale / (statements per sale x round "
                    "trip); target <= 1.5)\n",
                    porVenda / (comandosPorVenda * rtt));
        // The benchmark fails when fewer or more sales than were created reached the central
        // database.
        if (importadas != kVendas) saida = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        saida = 1;
    }
    // Runs after the catch, so both databases are dropped whether the import succeeded or threw.
    qv::test::apagaBanco(central);
    qv::test::apagaBanco(terminal);
    return saida;
}
