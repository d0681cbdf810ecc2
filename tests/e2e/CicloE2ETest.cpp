/*
 * Runs the program's `--exportar` and `--sincronizar` cycles against a store's central database
 * and its terminals' databases, all from `LojaE2E`. Afterwards it compares both sides as sorted
 * row text through `linhas`, `texto` and `numero`. A first export must copy every table in
 * `kTabelasCopiadas`, and a later cycle must bring central changes to the terminals. The cycle
 * must also bring terminal sales back under central keys, with stock posted once. Running a cycle
 * again must change nothing. An unreachable terminal, and one that accepts a connection but never
 * answers, are skipped while the reachable ones are still served.
 */
#include "e2e/LojaE2E.h"
#include "e2e/RetratoBanco.h"
#include "support/EscutaLoopback.h"

#include "db/Result.h"

#include <map>

namespace qv::test {
namespace {

// The first `kAlcancaveis` entries of `caixas_` are the terminals that answer. Tests that need one
// that does not take `caixas_.back()`.
class CicloE2ETest : public LojaE2E {
protected:
    // The rows of a select as text, one a line, sorted.
    static QString linhas(db::Connection& c, const QString& select) {
        // The select is wrapped as a subquery and each whole row is cast to text, so any column
        // list compares as one string. Sorting makes the check ignore row order. An empty result
        // gives an empty string.
        const db::Result r =
            c.executaSimples(QStringLiteral("select x::text from (%1) x order by 1").arg(select));
        QStringList l;
        for (int i = 0; i < r.linhas(); ++i)
            l << r.texto(i, 0);
        return l.join(QLatin1Char('\n'));
    }
    // The customer's available credit as the export computes it centrally.
    static QString creditoCentral(db::Connection& c, long long codcliente) {
        // Available credit is the limit minus the sum of receivables not yet received. The left
        // join with `coalesce` gives a customer with no open account their full limit. For
        // example, a limit of 750 with open values 100 and 50 gives 600.
        return texto(
            c, QStringLiteral(
                   "select c.limite - sum(coalesce(cr.valor, 0)) from cliente c left join "
                   "contasareceber cr on cr.codcliente = c.codcliente and cr.valorrecebido = 0 "
                   "where c.codcliente = %1 group by c.limite")
                   .arg(codcliente));
    }
};

// What a terminal must hold after its first export, table by table: the same
// rows as the central database, over the columns the export sends.
struct TabelaCopiada {
    // The table name, used as the `from` of the select.
    const char* tabela;
    // The select list to compare. "*" means every column, and a column list limits the check to
    // what the export sends.
    const char* colunas;
};

// A `produto` or `cliente` row on a terminal is compared only over the columns listed for it.
const TabelaCopiada kTabelasCopiadas[] = {
    {"produto",
     "codproduto, codgrupo, descricao, unidademedida, preco, inativo, tipo, ncm, precorevenda"},
    {"codigobarra", "*"},
    {"produtoorigemfinal", "*"},
    {"grupo", "*"},
    {"setor", "*"},
    {"formapagamento", "*"},
    {"planoconta", "*"},
    {"cfop", "*"},
    {"aliquotaecf", "*"},
    // A boolean NULL is copied as false.
    {"funcionario", "codfuncionario, nome, senha, coalesce(administrador, false), inativo, cpf"},
    {"emitente", "*"},
    {"promocao", "*"},
    {"promocaoproduto", "*"},
    {"promocaoscanntech", "*"},
    {"ncm", "*"},
    {"rt_cst", "*"},
    {"rt_cclasstrib", "*"},
    {"modeloserie", "codmodeloserie, modelo, serie, descricao"},
    {"cliente", "codcliente, cnpjcpf, razaosocialnome, limite, inativo"},
};

// After one export, each reachable terminal must match the central database over every listed
// table, plus its own `caixa` row and each customer's computed credit.
TEST_F(CicloE2ETest, EmptyTerminalsReceiveTheWholeStore) {
    rodaComSucesso({QStringLiteral("--exportar")});
    for (int i = 0; i < kAlcancaveis; ++i) {
        SCOPED_TRACE(caixas_[size_t(i)].banco.toStdString());
        for (const TabelaCopiada& t : kTabelasCopiadas) {
            const QString select = QStringLiteral("select %1 from %2")
                                       .arg(QLatin1String(t.colunas), QLatin1String(t.tabela));
            const QString central = linhas(conexao(), select);
            // The central side must not be empty, or an empty terminal table would pass the
            // comparison.
            EXPECT_FALSE(central.isEmpty()) << t.tabela;
            EXPECT_EQ(linhas(terminal(i), select), central) << t.tabela;
        }
        // Its own register row only, and every customer's available credit.
        EXPECT_EQ(
            linhas(terminal(i), QStringLiteral("select codcaixa, numerocaixa, nomedb from caixa")),
            linhas(conexao(),
                   QStringLiteral(
                       "select codcaixa, numerocaixa, nomedb from caixa where codcaixa = %1")
                       .arg(caixas_[size_t(i)].codcaixa)));
        // The terminal's `limitecalculado` must equal the same computation as `creditoCentral`,
        // here for every customer at once.
        EXPECT_EQ(
            linhas(terminal(i), QStringLiteral("select codcliente, limitecalculado from cliente")),
            linhas(conexao(),
                   QStringLiteral("select c.codcliente, c.limite - sum(coalesce(cr.valor, 0)) from "
                                  "cliente c left join contasareceber cr on cr.codcliente = "
                                  "c.codcliente and cr.valorrecebido = 0 group by c.codcliente")));
    }
}

// The test makes four central changes after the first export: a price change, a new customer, a
// deleted product and a receivable paid off. The next `--sincronizar` must bring each one to every
// reachable terminal.
TEST_F(CicloE2ETest, CentralChangesReachEveryReachableTerminalOnTheNextCycle) {
    rodaComSucesso({QStringLiteral("--exportar")});

    // Raises by 1.23 the price of the active product with the lowest code, and keeps that code.
    const long long comPreco =
        numero(conexao(), QStringLiteral("update produto set preco = preco + 1.23 where codproduto "
                                         "= (select min(codproduto) from produto "
                                         "where not inativo) returning codproduto"));
    // The new customer has no receivables, so its credit on a terminal is the whole limit. That
    // gives the expected "CLIENTE NOVO DO TESTE|750".
    const long long novoCliente = numero(
        conexao(),
        QStringLiteral(
            "insert into cliente (cnpjcpf, razaosocialnome, limite, inativo, verificalimitepdv) "
            "values ('52998224725', 'CLIENTE NOVO DO TESTE', 750.00, false, true) returning "
            "codcliente"));
    // The highest-coded product that is neither origin nor final in `produtoorigemfinal` and has
    // no promotion. Its barcodes are deleted before the product itself.
    const long long apagado =
        numero(conexao(), QStringLiteral("select max(p.codproduto) from produto p where not exists "
                                         "(select 1 from produtoorigemfinal o where "
                                         "p.codproduto in (o.codprodutofinal, o.codprodutoorigem)) "
                                         "and not exists (select 1 from promocaoproduto pp "
                                         "where pp.codproduto = p.codproduto)"));
    conexao().executaSimples(QStringLiteral("delete from codigobarra where codproduto = %1; "
                                            "delete from produto where codproduto = %1")
                                 .arg(apagado));
    // Marks the open receivable with the lowest code as fully received. The customer's credit goes
    // up by its value.
    const long long pagante =
        numero(conexao(), QStringLiteral("update contasareceber set valorrecebido = valor, "
                                         "datarecebimento = current_date where codcontasareceber = "
                                         "(select min(codcontasareceber) from contasareceber where "
                                         "valorrecebido = 0 and codcliente is not null) "
                                         "returning codcliente"));

    // Each change, as the central database now has it and as a terminal must.
    struct Mudanca {
        const char* nome;
        QString central;
        QString terminal;
    };
    // `creditoCentral` for `pagante` is computed after the payment, so the terminal must show the
    // credit that includes it.
    const Mudanca mudancas[] = {
        {"preço",
         texto(conexao(),
               QStringLiteral("select preco from produto where codproduto = %1").arg(comPreco)),
         QStringLiteral("select preco from produto where codproduto = %1").arg(comPreco)},
        {"cliente novo", QStringLiteral("CLIENTE NOVO DO TESTE|750"),
         QStringLiteral(
             "select razaosocialnome || '|' || limitecalculado from cliente where codcliente = %1")
             .arg(novoCliente)},
        {"produto apagado", QStringLiteral("0"),
         QStringLiteral("select (select count(*) from produto where codproduto = %1) + "
                        "(select count(*) from codigobarra where codproduto = %1)")
             .arg(apagado)},
        {"conta recebida", creditoCentral(conexao(), pagante),
         QStringLiteral("select limitecalculado from cliente where codcliente = %1").arg(pagante)},
    };

    rodaComSucesso({QStringLiteral("--sincronizar")});
    for (int i = 0; i < kAlcancaveis; ++i)
        for (const Mudanca& m : mudancas)
            EXPECT_EQ(texto(terminal(i), m.terminal), m.central)
                << m.nome << " em " << caixas_[size_t(i)].banco.toStdString();
}

// Sales from the two terminals are imported under new central keys. Each central copy keeps its
// terminal code in `pdv_codigo` and its terminal in `pdv_codcaixa`.
TEST_F(CicloE2ETest, SalesOfTwoTerminalsArriveUnderCentralKeysWithStockPostedOnce) {
    rodaComSucesso({QStringLiteral("--exportar")});
    registraVendas(0, 25, 2, 21);
    registraVendas(1, 25, 2, 22);
    // Plain products sold from their main stock and no other product's origin.
    const QString simples = QStringLiteral(
        "select codproduto, quantidade from produto p where tipo in ('Normal', 'Grade') and "
        "not coalesce(venderestoquesecundario, false) and not exists (select 1 from "
        "produtoorigemfinal o where "
        "p.codproduto in (o.codprodutoorigem, o.codprodutofinal))");
    // Stock of the plain products before the import. Products tied to `produtoorigemfinal` or sold
    // from a secondary stock are left out, so each one's drop equals its own sold quantity.
    std::map<long long, double> antes;
    const db::Result estoque = conexao().executaSimples(simples);
    for (int i = 0; i < estoque.linhas(); ++i)
        antes[estoque.valor(i, 0).toLongLong()] = estoque.valor(i, 1).toDouble();

    rodaComSucesso({QStringLiteral("--sincronizar")});

    for (int i = 0; i < kAlcancaveis; ++i) {
        const Caixa& cx = caixas_[size_t(i)];
        SCOPED_TRACE(cx.banco.toStdString());
        // The import must flag every terminal sale as synchronized.
        EXPECT_EQ(numero(terminal(i),
                         QStringLiteral("select count(*) from venda where not sincronizado")),
                  0);
        // Every terminal sale once, found again by its terminal key.
        EXPECT_EQ(linhas(conexao(),
                         QStringLiteral("select pdv_codigo, numeronf, valortotal from venda where "
                                        "pdv_codcaixa = %1")
                             .arg(cx.codcaixa)),
                  linhas(terminal(i),
                         QStringLiteral("select codvenda, numeronf, valortotal from venda")));
        // A sale imported from this terminal must also be recorded under this terminal's
        // `codcaixa`.
        EXPECT_EQ(numero(conexao(),
                         QStringLiteral("select count(*) from venda where pdv_codcaixa = %1 and "
                                        "codcaixa <> %1")
                             .arg(cx.codcaixa)),
                  0);
        // Items hang on the central copy of their own sale.
        EXPECT_EQ(
            linhas(conexao(),
                   QStringLiteral(
                       "select v.pdv_codigo, pv.codproduto, pv.quantidade from produtovenda "
                       "pv join venda v on v.codvenda = pv.codvenda where v.pdv_codcaixa = %1")
                       .arg(cx.codcaixa)),
            linhas(terminal(i),
                   QStringLiteral("select codvenda, codproduto, quantidade from produtovenda")));
    }
    // Both terminals number their sales from the same sequence; centrally
    // they are distinct rows.
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(distinct codvenda) from venda")),
              numero(terminal(0), QStringLiteral("select count(*) from venda")) +
                  numero(terminal(1), QStringLiteral("select count(*) from venda")));

    // Each plain product went down by what its posted items sold, once.
    std::map<long long, double> vendido;
    // Only items marked as having posted their stock and not having returned it count as sold.
    const db::Result postados = conexao().executaSimples(
        QStringLiteral("select codproduto, sum(quantidade) from produtovenda where baixouestoque "
                       "and not coalesce(voltouestoque, "
                       "false) group by codproduto"));
    for (int i = 0; i < postados.linhas(); ++i)
        vendido[postados.valor(i, 0).toLongLong()] = postados.valor(i, 1).toDouble();
    const db::Result depois = conexao().executaSimples(simples);
    double total = 0;
    // `operator[]` yields 0 for a product missing from either map. A plain product that sold
    // nothing must therefore keep its stock unchanged.
    for (int i = 0; i < depois.linhas(); ++i) {
        const long long cod = depois.valor(i, 0).toLongLong();
        EXPECT_NEAR(antes[cod] - depois.valor(i, 1).toDouble(), vendido[cod], 1e-6)
            << "produto " << cod;
        total += vendido[cod];
    }
    // A positive total shows that at least one plain product was sold, so the loop above checked
    // something.
    EXPECT_GT(total, 0);
}

// A second `--sincronizar` with no new sales must leave the central database and both terminals
// exactly as the first left them.
TEST_F(CicloE2ETest, RunningTheCycleAgainChangesNothing) {
    rodaComSucesso({QStringLiteral("--exportar")});
    registraVendas(0, 15, 2, 31);
    registraVendas(1, 15, 2, 32);
    rodaComSucesso({QStringLiteral("--sincronizar")});

    // The cycle stamps each reachable terminal's central row with its times,
    // and with when that terminal last saved its versions (the purge reads it).
    OpcoesRetrato central;
    // The cycle rewrites these columns on every run, so they are left out of the snapshot.
    central.ignoradas = {QStringLiteral("caixa.datahoraexportacao"),
                         QStringLiteral("caixa.datahoraimportacao"),
                         QStringLiteral("caixa.ultimaatualizacao")};
    const RetratoBanco centralAntes = retrataBanco(conexao(), central);
    // A terminal's own row notes when the export last saved its versions.
    OpcoesRetrato pdv;
    pdv.ignoradas = {QStringLiteral("caixa.ultimaatualizacao")};
    const RetratoBanco t1Antes = retrataBanco(terminal(0), pdv);
    const RetratoBanco t2Antes = retrataBanco(terminal(1), pdv);

    rodaComSucesso({QStringLiteral("--sincronizar")});

    // An empty list of differences, joined, gives an empty string, so any difference shows up in
    // the failure message.
    const QString nada;
    EXPECT_EQ(
        diferencasEntre(centralAntes, retrataBanco(conexao(), central)).join(QLatin1Char('\n')),
        nada);
    EXPECT_EQ(diferencasEntre(t1Antes, retrataBanco(terminal(0), pdv)).join(QLatin1Char('\n')),
              nada);
    EXPECT_EQ(diferencasEntre(t2Antes, retrataBanco(terminal(1), pdv)).join(QLatin1Char('\n')),
              nada);
}

// The last terminal's address does not answer. The run must still succeed, log the failed
// connection, and keep that terminal's stamps at their old value.
TEST_F(CicloE2ETest, UnreachableTerminalIsSkippedWithItsLogLineAndItsTimeStampsUntouched) {
    rodaComSucesso({QStringLiteral("--sincronizar")});
    const Caixa& longe = caixas_.back();
    EXPECT_TRUE(programa().textoLog().contains(
        QStringLiteral("ConectaBancoPDV IP: %1 NOMEDB: %2 ").arg(ipSemResposta(), longe.banco)))
        << programa().textoLog().toStdString();
    const QString carimbos =
        QStringLiteral("select datahoraexportacao::text || '|' || datahoraimportacao::text from "
                       "caixa where codcaixa = %1");
    EXPECT_EQ(texto(conexao(), carimbos.arg(longe.codcaixa)),
              carimboAntigo() + QLatin1Char('|') + carimboAntigo());
    // Each reachable terminal has both stamps set within the last ten minutes, by this run.
    for (int i = 0; i < kAlcancaveis; ++i)
        EXPECT_EQ(numero(conexao(),
                         QStringLiteral("select count(*) from caixa where codcaixa = %1 and "
                                        "datahoraexportacao > now() - interval '10 minutes' and "
                                        "datahoraimportacao > now() - interval '10 minutes'")
                             .arg(caixas_[size_t(i)].codcaixa)),
                  1);
}

// A terminal that accepts the connection and never answers costs one
// time-out per run: the start-up's schema run waits for it, the import and
// the export of the same run skip it. The next run tries it again.
TEST_F(CicloE2ETest, SilentTerminalIsWaitedForOncePerRun) {
    // `mudo` listens on an address of its own and counts the connections it accepts. The last
    // terminal is pointed at it in place of its unreachable address.
    const TerminalSilencioso mudo(parametrosServidor().porta);
    const Caixa& silencioso = caixas_.back();
    conexao().executa(
        QStringLiteral("update caixa set ip = :ip where codcaixa = :c"),
        {{QStringLiteral("ip"), mudo.ip()}, {QStringLiteral("c"), silencioso.codcaixa}});
    const QString linhaLog =
        QStringLiteral("ConectaBancoPDV IP: %1 NOMEDB: %2 ").arg(mudo.ip(), silencioso.banco);
    const QString carimbos =
        QStringLiteral("select datahoraexportacao::text || '|' || datahoraimportacao::text from "
                       "caixa where codcaixa = %1");

    // Each run must connect to the silent terminal exactly once and log it once. After run N, both
    // counts equal N, and its stamps stay old.
    for (int rodada = 1; rodada <= 2; ++rodada) {
        SCOPED_TRACE(rodada);
        rodaComSucesso({QStringLiteral("--sincronizar")});
        EXPECT_EQ(mudo.conexoesAceitas(), rodada);
        EXPECT_EQ(programa().textoLog().count(linhaLog), rodada)
            << programa().textoLog().toStdString();
        EXPECT_EQ(texto(conexao(), carimbos.arg(silencioso.codcaixa)),
                  carimboAntigo() + QLatin1Char('|') + carimboAntigo());
        for (int i = 0; i < kAlcancaveis; ++i)
            EXPECT_EQ(
                numero(conexao(),
                       QStringLiteral("select count(*) from caixa where codcaixa = %1 and "
                                      "datahoraexportacao > now() - interval '10 minutes' "
                                      "and datahoraimportacao > now() - interval '10 minutes'")
                           .arg(caixas_[size_t(i)].codcaixa)),
                1);
    }
    // The terminals that answer got the store and their sales reached it.
    for (int i = 0; i < kAlcancaveis; ++i)
        registraVendas(i, 5, 1, 41 + quint64(i));
    // A third run connects once more, and the sales of each reachable terminal arrive despite the
    // silent one.
    rodaComSucesso({QStringLiteral("--sincronizar")});
    EXPECT_EQ(mudo.conexoesAceitas(), 3);
    // After this run, the central sales from each reachable terminal match that terminal's own
    // sales count.
    for (int i = 0; i < kAlcancaveis; ++i)
        EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from venda where "
                                                   "pdv_codcaixa = %1")
                                        .arg(caixas_[size_t(i)].codcaixa)),
                  numero(terminal(i), QStringLiteral("select count(*) from venda")));
}

} // namespace
} // namespace qv::test
