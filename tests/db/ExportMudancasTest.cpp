/*
 * These tests apply a series of central changes, each followed by one export cycle, and check what
 * both terminals then hold. Each step must also leave the product version equal to central's, with
 * no log lines and no warnings. Placeholders in the steps' SQL are replaced with keys read from
 * central once, before the first step. The steps therefore build on one another: a product gets
 * dependents, then is deleted, and a promotion is emptied before being reloaded. FusoHorario fixes
 * the host time zone for the test's length. The second test uses the ui_ progress callbacks to
 * write on a terminal in the middle of its Modelo / Série pass.
 */
#include "support/ExportCenario.h"

#include "connections/TDM1.h"
#include "db/Connection.h"

#include <QMap>
#include <ctime>

namespace qv::test {
namespace {

using ExportMudancasTest = ExportCenarioTest;

// The host's zone for the length of a test (a zone whose clocks skipped the
// midnight of 2018-11-04).
class FusoHorario {
public:
    // The constructor saves whether TZ was set as well as its value, because an unset TZ and an
    // empty one are not the same thing. tzset makes the C time functions read the new zone.
    explicit FusoHorario(const char* fuso)
        : anterior_(qgetenv("TZ")), tinha_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", fuso);
        tzset();
    }
    // The destructor restores the earlier zone, or unsets TZ if it was never set, and calls tzset
    // again so later tests see the host's zone.
    ~FusoHorario() {
        if (tinha_)
            qputenv("TZ", anterior_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray anterior_;
    bool tinha_;
};

// One central change, the cycle after it, and what each terminal then holds.
struct Passo {
    const char* descricao;
    // This SQL sets values that each terminal owns, such as tef_ip or the register's status, so
    // the step can check that the export leaves them alone.
    const char* antesNoTerminal; // run on both terminals before the cycle; may be null
    const char* central;
    // The query must return a single value, because valor compares it as text against esperado
    // after placeholders are replaced.
    const char* verificacao;                 // run on each terminal after the cycle
    const char* esperado;                    // on both terminals ...
    // This is needed where each terminal sees only its own caixa row, so the second terminal's
    // text differs from the first's.
    const char* esperadoNoSegundo = nullptr; // ... unless the second differs
};

TEST_F(ExportMudancasTest, EachCentralChangeReachesTheTerminalsInTheNextCycle) {
    // The object is const and lives until the test ends, so the date and time step runs under a
    // zone whose clocks skip midnight. The values must arrive exactly as written.
    const FusoHorario fuso("America/Sao_Paulo");
    // The first export and the empty-log assertion make sure any later log line comes from a step.
    exporta();
    ASSERT_EQ(textoLog(), QString());

    // {p} a product that will be deleted, {q} one that stays and {bq} its
    // barcodes, {c} a customer, {pr} a promotion, {c1}/{c2} the terminals'
    // own caixa codes.
    QMap<QString, QString> codigos{
        {QStringLiteral("{p}"),
         valor(central(), QStringLiteral("select min(codproduto) from produto"))},
        {QStringLiteral("{q}"),
         valor(central(), QStringLiteral("select max(codproduto) from produto"))},
        {QStringLiteral("{c}"),
         valor(central(), QStringLiteral("select min(codcliente) from cliente"))},
        {QStringLiteral("{pr}"),
         valor(central(), QStringLiteral("select min(codpromocao) from promocao"))},
        {QStringLiteral("{c1}"), QString::number(caixa(0).codcaixa)},
        {QStringLiteral("{bq}"),
         valor(central(), QStringLiteral("select string_agg(codigobarra, ',' order by codigobarra) "
                                         "from codigobarra where codproduto = "
                                         "(select max(codproduto) from produto)"))},
        {QStringLiteral("{c2}"), QString::number(caixa(1).codcaixa)},
    };
    // Every key includes its braces, so "{p}" never matches inside "{pr}" and the QMap's sorted
    // order of replacement does not matter.
    const auto sql = [&](const char* texto) {
        QString s = QString::fromUtf8(texto);
        for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
            s.replace(it.key(), it.value());
        return s;
    };
    // This query gives five counts for {p}, joined by '/'. After the third step it gives
    // "1/1/2/1/1": one product, one barcode, two composition rows (one for each direction), one
    // quantity change and one promotion item.
    const QString dependentes = QStringLiteral(
        "select (select count(*) from produto where codproduto = {p}) || '/' || "
        "(select count(*) from codigobarra where codproduto = {p}) || '/' || "
        "(select count(*) from produtoorigemfinal where {p} in (codprodutoorigem, "
        "codprodutofinal)) || '/' || "
        "(select count(*) from alteracaoquantidade where codproduto = {p}) || '/' || "
        "(select count(*) from promocaoproduto where codproduto = {p})");
    // The UTF-8 bytes are held in a named QByteArray so the const char* stored in passos stays
    // valid for the whole loop.
    const QByteArray dependentesUtf8 = dependentes.toUtf8();

    // The steps run in order on the same databases, so removing or reordering one changes what the
    // later ones find.
    const Passo passos[] = {
        {"price change", nullptr, "update produto set preco = 12.34 where codproduto = {q}",
         "select preco from produto where codproduto = {q}", "12.34"},
        {"stock change", nullptr, "update produto set quantidade = 77.5 where codproduto = {q}",
         "select quantidade from produto where codproduto = {q}", "77.5"},
        {"a product's barcodes, compositions and promotion items arrive",
         "insert into alteracaoquantidade (codproduto, quantidade) values ({p}, 3)",
         "delete from codigobarra where codproduto = {p}; delete from promocaoproduto where "
         "codproduto = {p};"
         "insert into codigobarra (codproduto, codigobarra) values ({p}, '7890000000017');"
         "insert into produtoorigemfinal (codprodutoorigem, codprodutofinal, quantidade) values "
         "({p}, {q}, 2), ({q}, {p}, 1);"
         "insert into promocaoproduto (codpromocao, codproduto, preco) values ({pr}, {p}, 1.5)",
         dependentesUtf8.constData(), "1/1/2/1/1"},
        {"a deleted product takes its dependent rows with it", nullptr,
         "delete from produto where codproduto = {p}", dependentesUtf8.constData(), "0/0/0/0/0"},
        {"a customer's open receivable lowers its credit", nullptr,
         "update cliente set limite = 1000 where codcliente = {c}; delete from contasareceber "
         "where codcliente = {c};"
         "insert into contasareceber (codcliente, valor, valorrecebido) values ({c}, 300, 0)",
         "select limitecalculado from cliente where codcliente = {c}", "700"},
        {"the paid receivable gives the credit back", nullptr,
         "update contasareceber set valorrecebido = 300 where codcliente = {c}",
         "select limitecalculado from cliente where codcliente = {c}", "1000"},
        {"tef_ip stays the terminal's, other settings travel",
         "update configuracao2 set tef_ip = '10.1.1.1'",
         "update configuracao2 set tef_ip = '10.0.0.99', temposincronismopdv = 12345",
         "select tef_ip || '/' || temposincronismopdv from configuracao2", "10.1.1.1/12345"},
        {"a terminal receives its own caixa row alone", nullptr,
         "update caixa set descricao = 'OUTRO' where codcaixa = {c2}",
         "select string_agg(codcaixa || ':' || descricao, ',') from caixa", "{c1}:CAIXA 01",
         "{c2}:OUTRO"},
        {"an incremental pass leaves the register's working state alone",
         "update caixa set status = 'Aberto', diaaberto = true, qtdemcontigencia = 4",
         "update caixa set descricao = descricao || '*', status = 'Fechado', diaaberto = false",
         "select status || '/' || diaaberto || '/' || qtdemcontigencia || '/' || descricao from "
         "caixa",
         "Aberto/true/4/CAIXA 01*", "Aberto/true/4/OUTRO*"},
        {"numeroinicionf never goes down", "update modeloserie set numeroinicionf = 500",
         "update modeloserie set numeroinicionf = 300, descricao = descricao || '*'",
         "select min(numeroinicionf) || '/' || max(numeroinicionf) from modeloserie", "500/500"},
        {"numeroinicionf takes a higher central value", nullptr,
         "update modeloserie set numeroinicionf = 600",
         "select min(numeroinicionf) || '/' || max(numeroinicionf) from modeloserie", "600/600"},
        {"an NCM row revised in place", nullptr,
         "update ncm set cest = '2106901', aliquotaprev = 4.25 where codncm = (select min(codncm) "
         "from ncm)",
         "select cest || '/' || aliquotaprev from ncm where codncm = (select min(codncm) from ncm)",
         "2106901/4.25"},
        {"a date and a time on a daylight-saving switch day", nullptr,
         "update promocao set datainicial = '2018-11-04' where codpromocao = {pr};"
         "update promocaoscanntech set datainicial = '2018-11-04 00:30:00.123456' "
         "where id = (select min(id) from promocaoscanntech)",
         "select (select datainicial from promocao where codpromocao = {pr}) || ' ' || "
         "(select datainicial from promocaoscanntech where id = (select min(id) from "
         "promocaoscanntech))",
         "2018-11-04 2018-11-04 00:30:00.123456"},
        {"a key created and deleted between two cycles", nullptr,
         "insert into setor (codsetor, descricao) values (9001, 'TEMP'); delete from setor where "
         "codsetor = 9001",
         "select count(*) from setor where codsetor = 9001", "0"},
        {"a deleted promotion loses its items first", nullptr,
         "delete from promocao where codpromocao = {pr}",
         "select (select count(*) from promocao where codpromocao = {pr}) + "
         "(select count(*) from promocaoproduto where codpromocao = {pr})",
         "0"},
        {"a deleted customer", nullptr, "delete from cliente where codcliente = {c}",
         "select count(*) from cliente where codcliente = {c}", "0"},
        {"promotion items emptied with TRUNCATE and loaded again", nullptr,
         "truncate promocaoproduto; insert into promocaoproduto (codpromocao, codproduto, preco) "
         "select min(codpromocao), {q}, 2.5 from promocao",
         "select string_agg(codproduto || ':' || preco, ',') from promocaoproduto", "{q}:2.5"},
        {"a product deleted and created again under its code keeps its barcodes", nullptr,
         "begin; delete from produto where codproduto = {q};"
         "insert into produto (codproduto, descricao, preco) values ({q}, 'VOLTOU', 3); commit",
         "select (select descricao from produto where codproduto = {q}) || '/' || "
         "(select string_agg(codigobarra, ',' order by codigobarra) from codigobarra where "
         "codproduto = {q})",
         "VOLTOU/{bq}"},
    };
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.descricao);
        if (passo.antesNoTerminal)
            for (size_t i = 0; i < 2; ++i)
                terminal(i).executaSimples(sql(passo.antesNoTerminal));
        central().executaSimples(sql(passo.central));
        exporta();
        for (size_t i = 0; i < 2; ++i) {
            // The second terminal uses esperadoNoSegundo only when a step sets it. Otherwise both
            // terminals must match esperado.
            const char* esperado =
                i == 1 && passo.esperadoNoSegundo ? passo.esperadoNoSegundo : passo.esperado;
            EXPECT_EQ(valor(terminal(i), sql(passo.verificacao)).toStdString(),
                      sql(esperado).toStdString())
                << "terminal " << i;
            // The product version is checked after every step, including steps that do not touch
            // produto.
            EXPECT_EQ(versao(i, QStringLiteral("versao_produto")),
                      maximoCentral(QStringLiteral("offline_produto")));
        }
        // A row revised in place reloads the NCM table with one line per terminal.
        if (QByteArray(passo.central).startsWith("update ncm")) {
            // A count of 2 means one reload line for each terminal. The log is then cleared so the
            // empty-log check below still applies.
            EXPECT_EQ(textoLog().count(QStringLiteral(
                          ":Tabela NCM recarregada no terminal por conteúdo diferente: ")),
                      2);
            apagaLog();
        }
        // The comparison is made as std::string so a failure prints the unexpected log lines.
        EXPECT_EQ(textoLog().toStdString(), "");
        EXPECT_TRUE(avisos_.isEmpty());
    }
}

// The terminal issues receipts while the pass runs: read at 100 and raised
// to 700 before the central 300 is written, the number must not fall back.
TEST_F(ExportMudancasTest, NumeroInicioNfRaisedOnTheTerminalAfterTheReadIsNotLowered) {
    exporta();
    ASSERT_EQ(textoLog(), QString());
    // Both terminals start at 100, below the central 300 that the export will try to write.
    for (size_t i = 0; i < 2; ++i)
        terminal(i).executaSimples(QStringLiteral("update modeloserie set numeroinicionf = 100"));
    central().executaSimples(QStringLiteral("update modeloserie set numeroinicionf = 300"));
    bool naSerie = false, emitiu = false;
    int emitidas = 0;
    // Each status change says whether the Modelo / Série table is being exported, and entering it
    // resets emitiu so each terminal's pass issues one receipt.
    ui_.aoMostrarStatus = [&](const QString& texto) {
        naSerie = texto == QStringLiteral("Exportando Modelo / Série");
        if (naSerie) emitiu = false;
    };
    // A terminal's entries are read, their writes held until the block ends;
    // once per pass, the terminal being exported issues a receipt.
    ui_.aoAvancarProgresso = [&] {
        if (!naSerie || emitiu) return;
        emitiu = true;
        for (size_t i = 0; i < 2; ++i) {
            // Only the terminal whose database matches ConPDV's current parameters is written to,
            // which is the one whose entries were just read.
            if (caixa(i).nomedb != dm_->ConPDV.parametros().banco) continue;
            terminal(i).executaSimples(
                QStringLiteral("update modeloserie set numeroinicionf = 700"));
            ++emitidas;
        }
    };
    exporta();
    // The value 2 shows that the callback fired during both terminals' passes.
    ASSERT_EQ(emitidas, 2);
    const QString numeros =
        QStringLiteral("select min(numeroinicionf) || '/' || max(numeroinicionf) from modeloserie");
    // "700/700" means the value raised during the pass was kept, even though the pass read 100 and
    // central sent 300.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(valor(terminal(i), numeros).toStdString(), "700/700") << i;
    EXPECT_EQ(textoLog(), QString());
}

} // namespace
} // namespace qv::test
