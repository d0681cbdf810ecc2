/*
 * Tests the sample-data generator end to end on real databases. A store is written into the
 * central schema, sales are recorded into separate terminal databases that first copy their
 * registrations from that store, and a command-line front end drives both. SampleStoreTest adds
 * further schema databases through novoBanco and keeps their connections until TearDown.
 * SampleSalesTest builds one store in SetUp and derives its terminal databases from it. Most
 * checks run SQL that returns the offending rows, so a broken rule shows those rows in the failure
 * message; others compare counts, fingerprints and sequences across databases or runs.
 */
#include "support/TestDatabase.h"

#include "sample/LinhaComando.h"
#include "sample/LojaExemplo.h"
#include "sample/VendasTerminalExemplo.h"

#include "connections/TListaCaixa.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "import/RecebeMovimento.h"
#include "import/RecebeVendasCaixa.h"

#include <QMap>
#include <QSet>

#include <cmath>

namespace qv::test {
namespace {

// Gives the first column of the first row as text, or an empty string when the statement returns
// no rows.
QString texto(db::Connection& c, const QString& sql) {
    const db::Result r = c.executa(sql);
    return r.linhas() > 0 ? r.texto(0, 0) : QString();
}

// The numeric form of texto. An empty or non-numeric result becomes 0, as QString::toLongLong
// gives on failure.
long long numero(db::Connection& c, const QString& sql) {
    return texto(c, sql).toLongLong();
}

// Rows of a statement that looks for broken data, as text for the failure
// message; empty when the data is sound.
QString violacoes(db::Connection& c, const QString& sql) {
    const db::Result r = c.executa(sql);
    QStringList linhas;
    // At most five offending rows are rendered: columns joined by commas, rows by semicolons. A
    // badly broken table still gives a short message.
    for (int i = 0; i < r.linhas() && i < 5; ++i) {
        QStringList campos;
        for (int k = 0; k < r.colunas(); ++k)
            campos << r.texto(i, k);
        linhas << campos.join(QLatin1Char(','));
    }
    return linhas.join(QStringLiteral("; "));
}

struct Verificacao {
    const char* descricao;
    const char* sql; // returns the offending rows
};

// Runs each check and expects an empty rendering. The trace and the message carry the description,
// so every failing check is named.
void semViolacoes(db::Connection& c, std::initializer_list<Verificacao> verificacoes) {
    for (const Verificacao& v : verificacoes) {
        SCOPED_TRACE(v.descricao);
        EXPECT_EQ(violacoes(c, QString::fromUtf8(v.sql)), QString()) << v.descricao;
    }
}

// A fingerprint of a whole table's content, independent of row order.
QString impressao(db::Connection& c, const QString& tabela) {
    // Turns each row into jsonb without its ultimaatualizacao member, sorts the rows by their
    // text, joins them and returns the md5. Sorting makes the result independent of row order.
    // coalesce gives an empty table the hash of an empty string instead of NULL.
    return texto(
        c, QStringLiteral("select md5(coalesce(string_agg(x::text, '|' order by x::text), '')) "
                          "from (select to_jsonb(t) - 'ultimaatualizacao' as x from %1 t) s")
               .arg(tabela));
}

class SampleStoreTest : public SchemaDatabaseTest {
protected:
    // Another database of this test, with the schema.
    db::Connection& novoBanco(const QString& prefixo) {
        // Creates a further database holding the schema and connects to it. The connection is
        // owned by extras_ through a unique_ptr, so the returned reference stays valid as the
        // vector grows.
        const QString nome = bancoExtra(prefixo, Conteudo::Esquema);
        auto c = std::make_unique<db::Connection>(prefixo);
        c->defineParametros(parametrosServidor(nome));
        c->conecta();
        // nomes_ keeps the database names in creation order, which is the order nomeDo(i) indexes.
        nomes_.push_back(nome);
        extras_.push_back(std::move(c));
        return *extras_.back();
    }
    const QString& nomeDo(size_t i) const { return nomes_[i]; }

    void TearDown() override {
        // The extra connections are dropped before the base class teardown runs.
        extras_.clear();
        DatabaseTest::TearDown();
    }

    // Fills the options from a seed, the terminal database names and an optional size, runs the
    // generator and returns its summary.
    sample::ResumoLoja geraLoja(db::Connection& c, quint64 semente, const QStringList& terminais,
                                sample::TamanhoLoja tamanho = {}) {
        sample::OpcoesLoja o;
        o.semente = semente;
        o.tamanho = tamanho;
        o.bancosTerminais = terminais;
        return sample::LojaExemplo(c).gera(o);
    }

private:
    std::vector<std::unique_ptr<db::Connection>> extras_;
    std::vector<QString> nomes_;
};

TEST_F(SampleStoreTest, TerminalListHoldsExactlyTheOfflineNfceTerminalsInTextOrder) {
    // The schema run owns the configuracao row; the store must keep it.
    const QString versao = texto(conexao(), QStringLiteral("select versaobanco from configuracao"));
    ASSERT_FALSE(versao.isEmpty());
    QStringList bancos;
    for (int i = 1; i <= 11; ++i)
        bancos << QStringLiteral("pdv_loja_%1").arg(i);
    const sample::ResumoLoja r = geraLoja(conexao(), 1, bancos);

    const db::Result lista = conexao().executa(TListaCaixa::sql());
    // Eleven terminals produce two-digit numbers, so the list's text order (1, 10, 11, 2, ...)
    // differs from numeric order.
    const QStringList esperados = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("11"),
                                   QStringLiteral("2"), QStringLiteral("3"),  QStringLiteral("4"),
                                   QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"),
                                   QStringLiteral("8"), QStringLiteral("9")};
    ASSERT_EQ(lista.linhas(), esperados.size());
    // Maps each generated register number to its key, so the list's first column can be checked
    // against the generator's own summary.
    QMap<QString, qint64> codigos;
    for (const sample::TerminalExemplo& t : r.terminais)
        codigos.insert(t.numerocaixa, t.codcaixa);
    for (int i = 0; i < lista.linhas(); ++i) {
        const QString numeroCaixa = lista.texto(i, 1);
        SCOPED_TRACE(numeroCaixa.toStdString());
        EXPECT_EQ(numeroCaixa, esperados[i]);
        EXPECT_EQ(lista.texto(i, 0).toLongLong(), codigos.value(numeroCaixa));
        // Column 2 alternates between two values by the parity of the register number. Column 4 is
        // the terminal database pdv_loja_N. Columns 5 and 6 are NULL for every listed register.
        EXPECT_EQ(lista.texto(i, 2), numeroCaixa.toInt() % 2 == 1 ? QStringLiteral("127.0.0.1")
                                                                  : QStringLiteral("127.0.0.2"));
        EXPECT_EQ(lista.texto(i, 4), QStringLiteral("pdv_loja_") + numeroCaixa);
        EXPECT_TRUE(lista.nulo(i, 5));
        EXPECT_TRUE(lista.nulo(i, 6));
    }

    // The two registers left out of the list are there, each failing one
    // condition of it.
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from caixa")), 13);
    // The online register is on a model 65 series but is not offline, so it fails the offline
    // condition of the list.
    EXPECT_EQ(texto(conexao(),
                    QStringLiteral(
                        "select ms.modelo || '/' || c.pdvoffline from caixa c join modeloserie "
                        "ms using (codmodeloserie) where c.codcaixa = %1")
                        .arg(r.codcaixaOnline)),
              QStringLiteral("65/false"));
    // The ECF register is offline but on a 2D series, not model 65, so it fails the other
    // condition.
    EXPECT_EQ(texto(conexao(),
                    QStringLiteral(
                        "select ms.modelo || '/' || c.pdvoffline from caixa c join modeloserie "
                        "ms using (codmodeloserie) where c.codcaixa = %1")
                        .arg(r.codcaixaEcf)),
              QStringLiteral("2D/true"));

    // configuracao stays a single row. It keeps the version the schema run wrote, and the store
    // switches one of its settings on.
    EXPECT_EQ(texto(conexao(),
                    QStringLiteral("select count(*) || '/' || max(versaobanco) || '/' || "
                                   "bool_and(utilizabaixaautomaticacomposicao) from configuracao")),
              QStringLiteral("1/%1/true").arg(versao));
    EXPECT_EQ(texto(conexao(),
                    QStringLiteral(
                        "select count(*) || '/' || max(temposincronismopdv) from configuracao2")),
              QStringLiteral("1/60000"));
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from configuracaonfce")), 1);
    EXPECT_EQ(
        numero(conexao(), QStringLiteral("select count(*) from emitente e join regimetributario r "
                                         "using (codregime)")),
        1);

    // A second run would double the store; it is refused and changes nothing.
    EXPECT_THROW(geraLoja(conexao(), 2, bancos), db::UsageError);
    // The count is taken after the refused run to show that it added no register.
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from caixa")), 13);
}

TEST_F(SampleStoreTest, EveryReferenceOfTheStoreResolves) {
    // Explicit sizes, which the row counts below must match exactly.
    sample::TamanhoLoja tamanho;
    tamanho.produtos = 300;
    tamanho.codigosBarras = 420;
    tamanho.clientes = 150;
    const sample::ResumoLoja r = geraLoja(conexao(), 11, {QStringLiteral("pdv1")}, tamanho);

    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from produto")), 300);
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from codigobarra")), 420);
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from cliente")), 150);
    // The number of receivables is not fixed by the size, so it is compared with the figure the
    // generator reports.
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from contasareceber")),
              r.contasReceber);
    // Keys loaded with COPY came from the sequences, which stay ahead of them.
    EXPECT_GT(
        numero(conexao(),
               QStringLiteral("select nextval(pg_get_serial_sequence('produto', 'codproduto'))")),
        numero(conexao(), QStringLiteral("select max(codproduto) from produto")));

    // Each statement returns the rows that break one rule of a consistent store. Every one must
    // return nothing.
    semViolacoes(
        conexao(),
        {
            {"every product kind is present",
             "select t from unnest(array['Normal', 'Grade', 'Composto', 'Produto Baixar', "
             "'Acréscimo']) t "
             "where not exists (select 1 from produto where tipo = t)"},
            {"no product of an unknown kind",
             "select codproduto, tipo from produto where tipo not in "
             "('Normal', 'Grade', 'Composto', 'Produto Baixar', 'Acréscimo') or tipo is null"},
            {"a composite product has components", "select codproduto from produto p where tipo = "
                                                   "'Composto' and not exists (select 1 from "
                                                   "produtoorigemfinal f where f.codprodutofinal = "
                                                   "p.codproduto and f.tipo = 'Composto' and "
                                                   "f.quantidade > 0)"},
            {"a product taking stock from another has exactly one origin",
             "select codproduto from produto p where tipo in ('Produto Baixar', 'Acréscimo') and "
             "(select count(*) "
             "from produtoorigemfinal f where f.codprodutofinal = p.codproduto and "
             "f.codprodutoorigem > 0 and "
             "f.quantidade > 0) <> 1"},
            {"plain products have no origin", "select f.id from produtoorigemfinal f join produto "
                                              "p on p.codproduto = f.codprodutofinal "
                                              "where p.tipo in ('Normal', 'Grade')"},
            {"both ends of a link exist", "select id from produtoorigemfinal f where not exists "
                                          "(select 1 from produto where codproduto = "
                                          "f.codprodutoorigem) or not exists (select 1 from "
                                          "produto where codproduto = f.codprodutofinal)"},
            {"origins and components are active plain products",
             "select f.id from produtoorigemfinal f join produto o on o.codproduto = "
             "f.codprodutoorigem "
             "where o.tipo <> 'Normal' or o.inativo"},
            {"a barcode points at a product", "select codcodigobarra from codigobarra b where not "
                                              "exists (select 1 from produto where codproduto = "
                                              "b.codproduto)"},
            {"barcodes are unique",
             "select codigobarra from codigobarra group by 1 having count(*) > 1"},
            {"every product has a barcode", "select codproduto from produto p where not exists "
                                            "(select 1 from codigobarra where codproduto = "
                                            "p.codproduto)"},
            {"a product's group, sector, CFOP and NCM exist",
             "select codproduto from produto p where not exists (select 1 from grupo g join setor "
             "s using (codsetor) "
             "where g.codgrupo = p.codgrupo) or not exists (select 1 from cfop where codcfop = "
             "p.codcfop) or not "
             "exists (select 1 from ncm where ncm = p.ncm)"},
            {"products have a price and a unit", "select codproduto from produto where not (preco "
                                                 "> 0) or unidademedida not in ('UN', 'KG')"},
            {"a product's tax-reform class exists",
             "select codproduto from produto p where not exists (select 1 from rt_cclasstrib where "
             "cclasstrib = "
             "p.cclasstrib_nfce)"},
            {"a receivable points at a customer", "select codcontasareceber from contasareceber cr "
                                                  "where not exists (select 1 from cliente where "
                                                  "codcliente = cr.codcliente)"},
            {"customers' documents are unique",
             "select cnpjcpf from cliente group by 1 having count(*) > 1"},
            // What the central side would send as available credit.
            {"available credit is the limit less the open receivables",
             "select c.codcliente, c.limitecalculado, c.limite - sum(coalesce(cr.valor, 0)) from "
             "cliente c left "
             "join contasareceber cr on cr.codcliente = c.codcliente and cr.valorrecebido = 0.00 "
             "group by "
             "c.codcliente having abs(c.limitecalculado - (c.limite - sum(coalesce(cr.valor, 0)))) "
             "> 0.005"},
            {"a paid receivable was paid in full on a date",
             "select codcontasareceber from contasareceber where valorrecebido > 0 and "
             "(valorrecebido <> valor or "
             "datarecebimento is null)"},
            {"a promotion item points at a promotion and a product",
             "select id from promocaoproduto pp where not exists (select 1 from promocao where "
             "codpromocao = "
             "pp.codpromocao) or not exists (select 1 from produto where codproduto = "
             "pp.codproduto)"},
            {"aliquotaecf points at a CFOP",
             "select codaliquotaecf from aliquotaecf a where not exists (select 1 from cfop where "
             "codcfop = a.codcfop)"},
            {"a register's series exists", "select codcaixa from caixa c where not exists (select "
                                           "1 from modeloserie where codmodeloserie = "
                                           "c.codmodeloserie)"},
            {"each NFC-e terminal has a series of its own",
             "select c.codmodeloserie from caixa c join modeloserie m using (codmodeloserie) where "
             "m.modelo = '65' "
             "group by 1 having count(*) > 1"},
        });

    // Both unpaid and paid receivables exist, so the credit and full-payment checks above had rows
    // to test.
    EXPECT_GT(numero(conexao(),
                     QStringLiteral("select count(*) from contasareceber where valorrecebido = 0")),
              0);
    EXPECT_GT(numero(conexao(),
                     QStringLiteral("select count(*) from contasareceber where valorrecebido > 0")),
              0);
    // Each of these supporting tables received at least one row.
    for (const char* tabela :
         {"promocao", "promocaoproduto", "config_scanntech", "promocaoscanntech", "formapagamento",
          "planoconta", "aliquotaecf", "configuracaocorcaixa"}) {
        SCOPED_TRACE(tabela);
        EXPECT_GT(
            numero(conexao(),
                   QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(tabela))),
            0);
    }
    // Tax-reform code tables gained rows beside the ones the schema brings.
    EXPECT_GT(numero(conexao(), QStringLiteral("select count(*) from rt_cclasstrib")), 3);

    // The check digit of every EAN-13.
    const db::Result codigos =
        conexao().executa(QStringLiteral("select codigobarra from codigobarra"));
    for (int i = 0; i < codigos.linhas(); ++i) {
        const QString c = codigos.texto(i, 0);
        ASSERT_EQ(c.size(), 13) << c.toStdString();
        int soma = 0;
        // The weights alternate 1, 3, 1, 3 from the first digit. For 123456789012 the sum is 92,
        // so the check digit is (10 - 2) % 10 = 8. The outer % 10 turns a sum ending in 0 into a
        // check digit of 0, not 10.
        for (int k = 0; k < 12; ++k)
            soma += c[k].digitValue() * (k % 2 == 0 ? 1 : 3);
        EXPECT_EQ((10 - soma % 10) % 10, c[12].digitValue()) << c.toStdString();
    }
}

TEST_F(SampleStoreTest, EveryEmployeePasswordPassesTheAuthorizationCheck) {
    // Seed 3 with one terminal. The summary lists the eight employees with the passwords they log
    // in with.
    const sample::ResumoLoja r = geraLoja(conexao(), 3, {QStringLiteral("pdv1")});
    ASSERT_EQ(r.funcionarios.size(), 8u);
    // This is the lookup an authorization check runs: one row when key and password both match,
    // none otherwise.
    const QString check =
        QStringLiteral("SELECT f.codfuncionario, f.administrador, f.inativo FROM funcionario f "
                       "WHERE f.codfuncionario=:CODFUNCIONARIO AND f.senha=:SENHA");
    int inativos = 0;
    int administradoresAtivos = 0;
    for (const sample::FuncionarioExemplo& f : r.funcionarios) {
        SCOPED_TRACE(f.nome.toStdString());
        const db::Result certo =
            conexao().executa(check, {{QStringLiteral("CODFUNCIONARIO"), f.codfuncionario},
                                      {QStringLiteral("SENHA"), f.senha}});
        ASSERT_EQ(certo.linhas(), 1);
        // administrador may be NULL. The summary flags that case, and the row read back must agree
        // with it.
        EXPECT_EQ(certo.nulo(0, 1), f.administradorNulo);
        EXPECT_EQ(certo.valor(0, 1).toBool(), f.administrador && !f.administradorNulo);
        EXPECT_EQ(certo.valor(0, 2).toBool(), f.inativo);
        // Appending one digit to a correct password must find no row.
        const db::Result errado =
            conexao().executa(check, {{QStringLiteral("CODFUNCIONARIO"), f.codfuncionario},
                                      {QStringLiteral("SENHA"), f.senha + u'0'}});
        EXPECT_EQ(errado.linhas(), 0);
        inativos += f.inativo ? 1 : 0;
        // An active administrator counts only when the flag is true and not NULL.
        administradoresAtivos += f.administrador && !f.inativo && !f.administradorNulo ? 1 : 0;
    }
    EXPECT_EQ(inativos, 1);
    EXPECT_GE(administradoresAtivos, 1);
    EXPECT_EQ(r.administrador().senha, QStringLiteral("1234"));
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from funcionario where inativo")),
              1);
    EXPECT_EQ(
        numero(conexao(),
               QStringLiteral("select count(*) from funcionario where administrador is null")),
        1);
}

TEST_F(SampleStoreTest, SameSeedGivesTheSameStoreAndAnotherSeedAnotherOne) {
    // Three stores on separate schema databases: two from seed 7 and one from seed 8.
    const QStringList terminais = {QStringLiteral("pdv1"), QStringLiteral("pdv2")};
    db::Connection& gemea = novoBanco(QStringLiteral("qvgemea"));
    db::Connection& outra = novoBanco(QStringLiteral("qvoutra"));
    geraLoja(conexao(), 7, terminais);
    geraLoja(gemea, 7, terminais);
    geraLoja(outra, 8, terminais);

    struct Caso {
        const char* tabela;
        bool dependeDaSemente;
    };
    // Tables flagged true hold generated data, which must change with the seed. The others hold
    // fixed data, identical whatever the seed. Every table must match its twin built from the same
    // seed.
    for (const Caso& caso :
         {Caso{"produto", true}, Caso{"codigobarra", true}, Caso{"produtoorigemfinal", true},
          Caso{"cliente", true}, Caso{"contasareceber", true}, Caso{"funcionario", true},
          Caso{"emitente", true}, Caso{"promocaoproduto", true}, Caso{"configuracaonfce", true},
          Caso{"caixa", false}, Caso{"modeloserie", false}, Caso{"formapagamento", false},
          Caso{"ncm", false}}) {
        const QString tabela = QString::fromLatin1(caso.tabela);
        SCOPED_TRACE(caso.tabela);
        const QString a = impressao(conexao(), tabela);
        EXPECT_EQ(a, impressao(gemea, tabela));
        if (caso.dependeDaSemente) {
            EXPECT_NE(a, impressao(outra, tabela));
        } else {
            EXPECT_EQ(a, impressao(outra, tabela));
        }
    }
}

class SampleSalesTest : public SampleStoreTest {
protected:
    void SetUp() override {
        SampleStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Each sales test starts from the same store, seed 21 with two terminals, so terminal(0)
        // and terminal(1) stand for the registers of pdv_a and pdv_b.
        loja_ = geraLoja(conexao(), 21, {QStringLiteral("pdv_a"), QStringLiteral("pdv_b")});
    }

    // Each call makes a new terminal database and copies into it what the store holds for the
    // register at that index. The copy must write at least one row. Two calls with the same index
    // give two databases for the same register.
    db::Connection& terminal(size_t indiceCaixa) {
        db::Connection& t = novoBanco(QStringLiteral("qvpdv"));
        EXPECT_GT(sample::VendasTerminalExemplo::copiaCadastros(
                      conexao(), t, loja_.terminais[indiceCaixa].codcaixa),
                  0);
        return t;
    }

    // Runs the sales generator with four items per sale, the given number of cash sessions and
    // seed. vendaAberta asks for one sale to be left in progress.
    static sample::ResumoVendas registra(db::Connection& t, const QString& caixa, int vendas,
                                         quint64 semente, int sessoes = 1,
                                         bool vendaAberta = false) {
        sample::OpcoesVendas o;
        o.numeroCaixa = caixa;
        o.vendas = vendas;
        o.itensPorVenda = 4;
        o.sessoes = sessoes;
        o.semente = semente;
        o.deixaVendaAberta = vendaAberta;
        return sample::VendasTerminalExemplo(t).registra(o);
    }

    sample::ResumoLoja loja_;
};

TEST_F(SampleSalesTest, RecordedSalesAreUnsynchronisedCompleteAndInsideClosedSessions) {
    db::Connection& t = terminal(0);
    // Stock per product before any sale, for the comparison at the end.
    const QMap<qint64, double> estoqueAntes = [&] {
        QMap<qint64, double> m;
        const db::Result r =
            t.executa(QStringLiteral("select codproduto, quantidade from produto"));
        for (int i = 0; i < r.linhas(); ++i)
            m.insert(r.texto(i, 0).toLongLong(), r.valor(i, 1).toDouble());
        return m;
    }();
    // The terminal got its own register row only, and the product columns the
    // synchronisation sends (no secondary stock).
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from caixa")), 1);
    EXPECT_EQ(
        numero(t, QStringLiteral("select count(*) from produto where venderestoquesecundario")), 0);

    // 80 sales from seed 3, spread over three sessions.
    const sample::ResumoVendas r = registra(t, QStringLiteral("1"), 80, 3, 3);
    EXPECT_EQ(r.vendas, 80);
    EXPECT_EQ(r.codcaixa, loja_.terminais[0].codcaixa);

    // All 80 sales are picked up by the import's query for unsynchronised sales.
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from (%1) v").arg(sqlVendasAImportar())),
              80);
    // Receipt numbers run from 1 to 80 with no gap or repeat, all on the one register that was
    // copied.
    EXPECT_EQ(
        texto(t, QStringLiteral(
                     "select count(distinct numeronf) || '/' || min(numeronf) || '/' || "
                     "max(numeronf) || '/' || count(distinct codcaixa) || '/' || max(codcaixa) "
                     "from venda")),
        QStringLiteral("80/1/80/1/%1").arg(loja_.terminais[0].codcaixa));
    // Every sale uses that register's own model 65 series.
    EXPECT_EQ(
        numero(t, QStringLiteral(
                      "select count(*) from venda v join modeloserie m using (codmodeloserie) "
                      "where m.modelo = '65' and v.codmodeloserie = %1")
                      .arg(loja_.terminais[0].codmodeloserie)),
        80);

    // Each statement returns the sales, items, payments, receivables or sessions that break one
    // rule the import relies on. All must be empty.
    semViolacoes(
        t,
        {
            {"a sale has items",
             "select codvenda from venda v where not exists (select 1 from produtovenda where "
             "codvenda = v.codvenda)"},
            {"an item belongs to a sale and a product",
             "select sequencia from produtovenda pv where not exists (select 1 from venda where "
             "codvenda = "
             "pv.codvenda) or not exists (select 1 from produto where codproduto = pv.codproduto)"},
            {"item numbers are unique within a sale",
             "select codvenda, codprodutovenda from produtovenda group by 1, 2 having count(*) > "
             "1"},
            {"a sale's total is the sum of its items still in it",
             "select v.codvenda from venda v join produtovenda pv using (codvenda) group by "
             "v.codvenda, "
             "v.valortotal having abs(v.valortotal - sum(pv.valortotal) filter (where not "
             "pv.cancelado)) > 0.005"},
            {"a payment belongs to a sale of its session",
             "select codpgtomovimentoecf from pgtomovimentoecf p where not exists (select 1 from "
             "venda v where "
             "v.codvenda = p.codvenda and v.codmovimentoacumulado = p.codmovimentoacumulado)"},
            {"what was paid less the change is the sale's total",
             "select v.codvenda from venda v join pgtomovimentoecf p using (codvenda) group by "
             "v.codvenda, "
             "v.valortotal having abs(sum(p.valor - p.troco) - v.valortotal) > 0.005"},
            {"a sale other than a voided one was paid",
             "select codvenda from venda v where status <> 'Inutilizada' and not exists (select 1 "
             "from "
             "pgtomovimentoecf where codvenda = v.codvenda)"},
            {"a voided number took no payment and no stock",
             "select v.codvenda from venda v where v.status = 'Inutilizada' and (exists (select 1 "
             "from "
             "pgtomovimentoecf where codvenda = v.codvenda) or exists (select 1 from produtovenda "
             "where codvenda = "
             "v.codvenda and baixouestoque))"},
            {"payments of one sale differ in their match key",
             "select codvenda, codformapagamento, datahora from pgtomovimentoecf group by 1, 2, 3 "
             "having count(*) > 1"},
            {"a receivable hangs on a payment of a form that makes receivables, with the sale's "
             "customer",
             "select cr.codcontasareceber from contasareceber cr left join pgtomovimentoecf p "
             "using "
             "(codpgtomovimentoecf) left join formapagamento f using (codformapagamento) left join "
             "venda v on "
             "v.codvenda = cr.codvenda where v.codvenda is null or p.codvenda is distinct from "
             "cr.codvenda or not "
             "f.geracontasareceber or v.codcliente is distinct from cr.codcliente or "
             "cr.valorrecebido <> 0 or "
             "cr.codmovimentoacumulado is distinct from v.codmovimentoacumulado"},
            {"receivables of a payment add up to it",
             "select p.codpgtomovimentoecf from pgtomovimentoecf p join contasareceber cr using "
             "(codpgtomovimentoecf) "
             "group by p.codpgtomovimentoecf, p.valor having abs(sum(cr.valor) - p.valor) > 0.005"},
            {"instalment documents are unique within a payment",
             "select codvenda, codpgtomovimentoecf, documento from contasareceber where codvenda "
             "is not null "
             "group by 1, 2, 3 having count(*) > 1"},
            {"a cheque belongs to a cheque payment of its sale",
             "select ch.codcheque from cheque ch left join pgtomovimentoecf p using "
             "(codpgtomovimentoecf) left join "
             "formapagamento f using (codformapagamento) where p.codvenda is distinct from "
             "ch.codvenda or f.tipo <> "
             "'Cheque'"},
            {"a sale has exactly one receipt, with its number and status",
             "select v.codvenda from venda v left join nfce n using (codvenda) group by "
             "v.codvenda, v.numeronf, "
             "v.status having count(n.codnfce) <> 1 or max(n.numero) <> v.numeronf or (v.status in "
             "('Cancelada', "
             "'Inutilizada') and max(n.status) <> v.status) or (v.status = 'Finalizada' and "
             "max(n.status) not in "
             "('Autorizada', 'Contingência'))"},
            {"a receipt's access key is 44 digits naming model 65 and its number",
             "select codnfce from nfce where chave !~ '^[0-9]{44}$' or substr(chave, 21, 2) <> "
             "'65' or "
             "substr(chave, 26, 9)::int <> numero"},
            {"a sale has its XML, a cancelled one also the cancellation",
             "select v.codvenda from venda v where not exists (select 1 from xmlvenda where "
             "codvenda = v.codvenda) "
             "or (v.status = 'Cancelada' and not exists (select 1 from xmlvenda where codvenda = "
             "v.codvenda and "
             "tipo = 'Cancelamento'))"},
            {"XML rows of a sale differ in their match key",
             "select codvenda, data from xmlvenda group by 1, 2 having count(*) > 1"},
            {"the goods of a cancelled sale went back to the stock",
             "select pv.sequencia from produtovenda pv join venda v using (codvenda) where "
             "v.status = 'Cancelada' "
             "and not (pv.baixouestoque and pv.voltouestoque)"},
            {"only debited goods are given back",
             "select sequencia from produtovenda where voltouestoque and not baixouestoque"},
            {"an item cancelled in a finished sale went back to the stock",
             "select sequencia from produtovenda pv join venda v using (codvenda) where v.status = "
             "'Finalizada' and "
             "pv.cancelado and not pv.voltouestoque"},
            {"a sale lies inside its session",
             "select v.codvenda from venda v left join movimentoacumulado m using "
             "(codmovimentoacumulado) where "
             "m.codmovimentoacumulado is null or v.datahora not between m.datainicial and "
             "m.datafinal or "
             "m.codcaixa <> v.codcaixa"},
            {"supplies and withdrawals lie inside their session and differ in their match key",
             "select o.codoperadordecaixa from operadordecaixa o left join movimentoacumulado m "
             "using "
             "(codmovimentoacumulado) where m.codmovimentoacumulado is null or o.datahoraaberutra "
             "not between "
             "m.datainicial and m.datafinal or exists (select 1 from operadordecaixa x where "
             "x.codmovimentoacumulado "
             "= o.codmovimentoacumulado and x.datahoraaberutra = o.datahoraaberutra and "
             "x.codoperadordecaixa <> "
             "o.codoperadordecaixa)"},
            {"a session opens with its float and closes with one closing withdrawal of its final "
             "balance",
             "select m.codmovimentoacumulado from movimentoacumulado m where (select "
             "sum(valoroperacao) from "
             "operadordecaixa where codmovimentoacumulado = m.codmovimentoacumulado and tipo = "
             "'Suprimento') <> "
             "m.saldoinicial or (select count(*) from operadordecaixa where codmovimentoacumulado "
             "= "
             "m.codmovimentoacumulado and fechamento) <> 1 or (select sum(valoroperacao) from "
             "operadordecaixa "
             "where codmovimentoacumulado = m.codmovimentoacumulado and fechamento) <> "
             "m.saldofinal"},
            // Float, plus cash taken (less change) in sales not cancelled,
            // less the withdrawals before the closing one.
            {"the final balance is what the drawer holds",
             "select m.codmovimentoacumulado from movimentoacumulado m where abs(m.saldofinal - "
             "(m.saldoinicial + "
             "coalesce((select sum(p.valor - p.troco) from pgtomovimentoecf p join venda v using "
             "(codvenda) join "
             "formapagamento f using (codformapagamento) where p.codmovimentoacumulado = "
             "m.codmovimentoacumulado "
             "and f.tipo = 'Dinheiro' and v.status <> 'Cancelada'), 0) - coalesce((select "
             "sum(valoroperacao) "
             "from operadordecaixa where codmovimentoacumulado = m.codmovimentoacumulado and tipo "
             "= 'Sangria' and "
             "not fechamento), 0))) > 0.005"},
        });

    // All sessions are closed and waiting for the import.
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from (%1) m").arg(sqlSessoesAImportar())),
              3);
    // Exactly the three sessions asked for were created.
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from movimentoacumulado")), 3);
    // Every case the import treats apart is there.
    EXPECT_GE(numero(t, QStringLiteral("select count(*) from nfce where status = 'Cancelada'")), 1);
    EXPECT_GE(numero(t, QStringLiteral("select count(*) from nfce where status = 'Inutilizada'")),
              1);
    EXPECT_GE(
        numero(t, QStringLiteral("select count(*) from contasareceber where codvenda is not null")),
        1);
    EXPECT_GE(numero(t, QStringLiteral("select count(*) from venda where codcliente = 0")), 1);
    EXPECT_GE(numero(t, QStringLiteral(
                            "select count(*) from operadordecaixa where tipo = 'Sangria' and not "
                            "fechamento")),
              1);

    // The terminal took what it sold out of its own stock, and put back what
    // was cancelled.
    QMap<qint64, double> vendido;
    // The net quantity per product that left the stock and was not put back.
    const db::Result itens =
        t.executa(QStringLiteral("select codproduto, sum(quantidade) from produtovenda where "
                                 "baixouestoque and not voltouestoque group by 1"));
    for (int i = 0; i < itens.linhas(); ++i)
        vendido.insert(itens.texto(i, 0).toLongLong(), itens.valor(i, 1).toDouble());
    // With nothing debited, the stock comparison below would pass without testing anything.
    ASSERT_FALSE(vendido.isEmpty());
    const db::Result depois =
        t.executa(QStringLiteral("select codproduto, quantidade from produto"));
    for (int i = 0; i < depois.linhas(); ++i) {
        const qint64 cod = depois.texto(i, 0).toLongLong();
        // Each product's stock is now its earlier stock less its net sales. A product never sold
        // takes the default 0, so it must be unchanged.
        EXPECT_NEAR(depois.valor(i, 1).toDouble(),
                    estoqueAntes.value(cod) - vendido.value(cod, 0.0), 1e-6)
            << cod;
    }
}

TEST_F(SampleSalesTest, TerminalsShareLocalKeysButNeverTheSaleMatchKey) {
    // a and b serve different registers. c is a second database for the same register as b.
    db::Connection& a = terminal(0);
    db::Connection& b = terminal(1);
    db::Connection& c = terminal(1);
    registra(a, QStringLiteral("1"), 15, 5);
    registra(b, QStringLiteral("2"), 15, 5);
    // a and b share seed 5. c keeps b's register but uses seed 6.
    registra(c, QStringLiteral("2"), 15, 6);

    // Each terminal numbers its sales from its own sequence.
    const QString chaves =
        QStringLiteral("select string_agg(codvenda::text, ',' order by codvenda) from venda");
    // Fresh databases with the same seed give the same local sale keys on a and b.
    EXPECT_EQ(texto(a, chaves), texto(b, chaves));
    const QString chavesCentrais = QStringLiteral(
        "select string_agg(codmodeloserie || '/' || numeronf || '/' || codcaixa, ',') from venda");
    const QStringList deA = texto(a, chavesCentrais).split(QLatin1Char(','));
    const QStringList deB = texto(b, chavesCentrais).split(QLatin1Char(','));
    ASSERT_EQ(deA.size(), 15);
    ASSERT_EQ(deB.size(), 15);
    // Series, number and register together form the central match key. The union of both
    // terminals' 15 keys must hold 30 distinct values, so no sale of one terminal can be taken for
    // a sale of the other.
    const QSet<QString> unidas =
        QSet<QString>(deA.begin(), deA.end()).unite(QSet<QString>(deB.begin(), deB.end()));
    EXPECT_EQ(unidas.size(), 30);

    // Same seed, same sales whatever the terminal; another seed, other sales.
    const QString vendas = QStringLiteral("select md5(string_agg(v.numeronf || ':' || v.valortotal "
                                          "|| ':' || v.status || ':' || v.datahora, ',' "
                                          "order by v.codvenda)) from venda v");
    const QString itens = QStringLiteral(
        "select md5(string_agg(codvenda || ':' || codprodutovenda || ':' || codproduto "
        "|| ':' || quantidade, ',' order by sequencia)) from produtovenda");
    // The same seed gives the same sales and items on different registers. c shares b's register
    // but not its seed, so its data differ.
    EXPECT_EQ(texto(a, vendas), texto(b, vendas));
    EXPECT_EQ(texto(a, itens), texto(b, itens));
    EXPECT_NE(texto(b, vendas), texto(c, vendas));
    EXPECT_NE(texto(b, itens), texto(c, itens));
}

TEST_F(SampleSalesTest, ALaterRunCarriesOnAndASaleInProgressIsNotOffered) {
    db::Connection& t = terminal(0);
    // Both runs use seed 9. The second adds six sales and leaves one more open.
    const sample::ResumoVendas primeira = registra(t, QStringLiteral("1"), 12, 9);
    const sample::ResumoVendas segunda = registra(t, QStringLiteral("1"), 6, 9, 1, true);

    // Numbering carries on from the first run: after 12 sales the second run uses 13 to 18.
    EXPECT_EQ(segunda.primeiroNumeroNf, primeira.ultimoNumeroNf + 1);
    EXPECT_EQ(segunda.ultimoNumeroNf, primeira.ultimoNumeroNf + 6);
    EXPECT_EQ(texto(t, QStringLiteral(
                           "select count(distinct numeronf) || '/' || count(numeronf) from venda")),
              QStringLiteral("18/18"));
    // The same seed does not replay the first run.
    const QString valores =
        QStringLiteral("select string_agg(valortotal::text, ',' order by numeronf) from venda "
                       "where numeronf between %1 and %2");
    // Compares the first six sales of each run, numbers 1 to 6 against 13 to 18.
    EXPECT_NE(texto(t, valores.arg(1).arg(6)), texto(t, valores.arg(13).arg(18)));

    // The sale in progress is the terminal's current one: not offered to the
    // import, and its session still open.
    ASSERT_GT(segunda.vendaAberta, 0);
    // The open sale is the one the register row points at.
    EXPECT_EQ(texto(t, QStringLiteral("select codvenda from caixa")),
              QString::number(segunda.vendaAberta));
    // There are 19 rows, 18 finished plus the open one, and the import query leaves the open one
    // out.
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from venda")), 19);
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from (%1) v").arg(sqlVendasAImportar())),
              18);
    // Only the first run's closed session is offered. The second run's session stays open.
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from (%1) m").arg(sqlSessoesAImportar())),
              1);
    EXPECT_EQ(numero(t, QStringLiteral(
                            "select count(*) from movimentoacumulado where datafinal is null")),
              1);
    // No later session starts before an earlier one ends. For the open session, whose end is NULL,
    // the comparison is not true, so it yields no row.
    EXPECT_EQ(
        numero(t, QStringLiteral(
                      "select count(*) from movimentoacumulado m1 join movimentoacumulado m2 on "
                      "m2.codmovimentoacumulado > m1.codmovimentoacumulado where m2.datainicial <= "
                      "m1.datafinal")),
        0);
}

TEST_F(SampleStoreTest, CommandLineWritesAStoreAndSalesAndRefusesBadArguments) {
    const db::ConnectionParams p = parametros();
    // The password reaches the program only through a named environment variable, which is removed
    // at the end.
    qputenv("QV_LOJA_EXEMPLO_SENHA", p.senha.toUtf8());
    const QStringList conexaoArgs = {
        QStringLiteral("--host"),      p.servidor,
        QStringLiteral("--porta"),     QString::number(p.porta),
        QStringLiteral("--usuario"),   p.usuario,
        QStringLiteral("--senha-env"), QStringLiteral("QV_LOJA_EXEMPLO_SENHA")};
    db::Connection& t = novoBanco(QStringLiteral("qvpdvcli"));
    // Runs the program's entry point in process, with the program name prepended. Standard output
    // is captured into saida, errors are captured but not inspected, and the exit code is
    // returned.
    auto roda = [&](const QStringList& args, QString* saidaTexto = nullptr) {
        QString saida;
        QString erros;
        QTextStream s(&saida);
        QTextStream e(&erros);
        const int rc = sample::executaLinhaComando(
            QStringList{QStringLiteral("QuorvanteLojaExemplo")} + args, s, e);
        s.flush();
        if (saidaTexto) *saidaTexto = saida;
        return rc;
    };

    QString saida;
    // The store's terminal list names the extra database first, so it becomes register 1, which
    // the later vendas run asks for.
    ASSERT_EQ(roda(QStringList{QStringLiteral("loja"), QStringLiteral("--banco"), banco(),
                               QStringLiteral("--terminais"), nomeDo(0) + QStringLiteral(",pdv2"),
                               QStringLiteral("--produtos"), QStringLiteral("40"),
                               QStringLiteral("--clientes"), QStringLiteral("10"),
                               QStringLiteral("--codigos"), QStringLiteral("40")} +
                       conexaoArgs,
                   &saida),
              0);
    // A successful run prints exactly one summary line.
    EXPECT_TRUE(saida.startsWith(QStringLiteral("Loja de exemplo: 40 produtos")))
        << saida.toStdString();
    EXPECT_EQ(saida.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from produto")), 40);
    EXPECT_EQ(
        numero(conexao(), QStringLiteral("select count(*) from (%1) c").arg(TListaCaixa::sql())),
        2);

    // vendas writes into the terminal database, naming the central one, for register 1. The seven
    // sales it records arrive unsynchronised.
    ASSERT_EQ(
        roda(QStringList{QStringLiteral("vendas"), QStringLiteral("--banco"), nomeDo(0),
                         QStringLiteral("--central"), banco(), QStringLiteral("--caixa"),
                         QStringLiteral("1"), QStringLiteral("--vendas"), QStringLiteral("7")} +
                 conexaoArgs,
             &saida),
        0);
    EXPECT_EQ(saida.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from venda where not sincronizado")), 7);

    struct Caso {
        const char* descricao;
        QStringList args;
    };
    // Each bad argument set must exit with 2. A password given on the command line is refused even
    // when it is correct.
    const std::vector<Caso> ruins = {
        {"no command", conexaoArgs},
        {"unknown command", QStringList{QStringLiteral("apaga")} + conexaoArgs},
        {"password on the command line",
         QStringList{QStringLiteral("loja"), QStringLiteral("--banco"), banco(),
                     QStringLiteral("--terminais"), QStringLiteral("x"), QStringLiteral("--senha"),
                     p.senha}},
        {"password variable not set",
         {QStringLiteral("loja"), QStringLiteral("--banco"), banco(), QStringLiteral("--terminais"),
          QStringLiteral("x"), QStringLiteral("--senha-env"),
          QStringLiteral("QV_LOJA_EXEMPLO_VARIAVEL_QUE_NAO_EXISTE")}},
        {"store without terminals",
         QStringList{QStringLiteral("loja"), QStringLiteral("--banco"), banco()} + conexaoArgs},
        {"too few products", QStringList{QStringLiteral("loja"), QStringLiteral("--banco"), banco(),
                                         QStringLiteral("--terminais"), QStringLiteral("x"),
                                         QStringLiteral("--produtos"), QStringLiteral("5")} +
                                 conexaoArgs},
        {"sales without a register",
         QStringList{QStringLiteral("vendas"), QStringLiteral("--banco"), nomeDo(0),
                     QStringLiteral("--vendas"), QStringLiteral("3")} +
             conexaoArgs},
        {"sales not a number",
         QStringList{QStringLiteral("vendas"), QStringLiteral("--banco"), nomeDo(0),
                     QStringLiteral("--caixa"), QStringLiteral("1"), QStringLiteral("--vendas"),
                     QStringLiteral("muitas")} +
             conexaoArgs},
    };
    // Exit code 2 marks an argument refusal, which is kept apart from the database-side 1 checked
    // next.
    for (const Caso& caso : ruins) {
        SCOPED_TRACE(caso.descricao);
        EXPECT_EQ(roda(caso.args), 2);
    }
    // A register the terminal database does not have is a database-side refusal.
    EXPECT_EQ(roda(QStringList{QStringLiteral("vendas"), QStringLiteral("--banco"), nomeDo(0),
                               QStringLiteral("--caixa"), QStringLiteral("99"),
                               QStringLiteral("--vendas"), QStringLiteral("3")} +
                   conexaoArgs),
              1);
    // Nothing of the refused runs reached the databases.
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from produto")), 40);
    // The terminal still holds only its seven sales, so no refused run wrote to it.
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from venda")), 7);
    qunsetenv("QV_LOJA_EXEMPLO_SENHA");
}

} // namespace
} // namespace qv::test
