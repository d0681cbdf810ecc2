/*
 * Runs the full terminal import over a generated store and checks, across two complete deliveries,
 * that every terminal row lands in the central database exactly once and that the second delivery
 * leaves the stock unchanged. SetUp creates a separate terminal database and generates the store.
 * It copies the store's registrations to the first terminal before recording that terminal's
 * sales, so the sales refer to codes both sides know. ambiente() then bundles the central,
 * terminal and stock connections with the recording UI and the file log for each import call.
 */
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/RecebeCaixas.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "sample/LojaExemplo.h"
#include "sample/VendasTerminalExemplo.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// A generated store and the sales of one of its terminals over three
// sessions, the last one still open with a sale in progress.
class ImportLojaExemploTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped()) return;
        // The terminal gets its own database holding only the schema, while the stock connection
        // uses the same parameters as the central one.
        const QString banco = bancoExtra(QStringLiteral("pdv"), Conteudo::Esquema);
        terminal_.defineParametros(parametrosServidor(banco));
        estoque_.defineParametros(parametros());
        sample::OpcoesLoja loja;
        loja.semente = 7;
        loja.bancosTerminais = {banco};
        const sample::ResumoLoja resumo = sample::LojaExemplo(conexao()).gera(loja);
        caixa_ = resumo.terminais.front();
        sample::VendasTerminalExemplo::copiaCadastros(conexao(), terminal_, caixa_.codcaixa);
        sample::OpcoesVendas vendas;
        vendas.semente = 7;
        vendas.vendas = 40;
        vendas.itensPorVenda = 3;
        vendas.sessoes = 3;
        // Leaving the last session open and one sale in progress gives rows that must stay behind:
        // one unsynchronized sale and one unexported session, both checked in the test.
        vendas.fechaUltimaSessao = false;
        vendas.deixaVendaAberta = true;
        vendas.livroCaixa = true;
        vendas_ = sample::VendasTerminalExemplo(terminal_).registra(vendas);
    }

    AmbienteImportacao ambiente() {
        return {{conexao(), terminal_, ui_, log_, {}, caixa_.codcaixa, caixa_.numerocaixa},
                estoque_};
    }
    long long numero(db::Connection& c, const QString& sql) {
        return c.executa(sql).valor(0, 0).toLongLong();
    }
    // A log file that cannot be opened reads as empty, so an import that never wrote to the log
    // compares equal to an empty string.
    QString textoLog() const {
        QFile f(caminhos_.arquivoLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    class Relogio : public Clock {
        QDateTime agora() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
    };
    // Declaration order matters: caminhos_ is built from pasta_'s path, and log_ from caminhos_,
    // relogio_ and ui_, so each must be declared before the member that uses it.
    QTemporaryDir pasta_;
    ProgramPaths caminhos_{pasta_.path()};
    Relogio relogio_;
    RecordingUserInterface ui_;
    LogArquivo log_{caminhos_, relogio_, &ui_};
    db::Connection terminal_{QStringLiteral("ConPDV")};
    db::Connection estoque_{QStringLiteral("DBPostgres")};
    sample::TerminalExemplo caixa_;
    sample::ResumoVendas vendas_;
};

// Each table: what the terminal holds that is to arrive, and the central rows.
struct Contagem {
    const char* tabela;
    const char* terminal;
};

// :aberta is replaced by the code of the sale left open, which is never delivered; tables without
// that filter are compared whole.
const Contagem kContagens[] = {
    {"venda", "select count(*) from venda where codvenda <> :aberta"},
    {"produtovenda", "select count(*) from produtovenda where codvenda <> :aberta"},
    {"nfce", "select count(*) from nfce where codvenda <> :aberta"},
    {"xmlvenda", "select count(*) from xmlvenda where codvenda <> :aberta"},
    {"pgtomovimentoecf", "select count(*) from pgtomovimentoecf where codvenda <> :aberta"},
    {"contasareceber", "select count(*) from contasareceber"},
    {"cheque", "select count(*) from cheque"},
    {"livrocaixa", "select count(*) from livrocaixa"},
    {"movimentoacumulado", "select count(*) from movimentoacumulado"},
    // Supplies and withdrawals of the closed sessions only.
    {"operadordecaixa", "select count(*) from operadordecaixa o join movimentoacumulado m using "
                        "(codmovimentoacumulado) where m.datafinal is not null"},
};

TEST_F(ImportLojaExemploTest, EveryDeliveredRowArrivesOnceAndASecondFullDeliveryAddsNothing) {
    // These guards keep the test from passing on generated data that lacks cancelled sales,
    // cash-book entries or an open sale.
    ASSERT_GT(vendas_.canceladas, 0);
    ASSERT_GT(vendas_.livroCaixa, 0);
    ASSERT_GT(vendas_.vendaAberta, 0);
    const QString aberta = QString::number(vendas_.vendaAberta);
    // Fingerprint of every product's stock quantities, ordered by code, so the stock after two
    // deliveries can be compared as one string.
    const QString estoqueCentral =
        QStringLiteral("select md5(string_agg(codproduto || ':' || quantidade || ':' || "
                       "quantidadeestoquesecundario, ',' order by codproduto)) from produto");
    QString estoqueDepoisDaPrimeira;
    for (int entrega = 1; entrega <= 2; ++entrega) {
        SCOPED_TRACE(entrega);
        importaTerminal(ambiente());
        EXPECT_EQ(textoLog(), QString());
        for (const Contagem& c : kContagens) {
            QString sql = QString::fromLatin1(c.terminal);
            sql.replace(QStringLiteral(":aberta"), aberta);
            // The store's own rows (its customers' receivables) are no terminal's.
            EXPECT_EQ(
                numero(conexao(), QStringLiteral("select count(*) from %1 where pdv_codcaixa = %2")
                                      .arg(QLatin1String(c.tabela))
                                      .arg(caixa_.codcaixa)),
                numero(terminal_, sql))
                << c.tabela;
        }
        EXPECT_EQ(
            numero(terminal_, QStringLiteral("select count(*) from venda where not sincronizado")),
            1);
        EXPECT_EQ(
            numero(terminal_,
                   QStringLiteral("select count(*) from movimentoacumulado where not exportado")),
            1);
        // Every item the terminal debited and did not give back was posted.
        EXPECT_EQ(
            numero(conexao(),
                   QStringLiteral("select count(*) from produtovenda where (baixouestoque or "
                                  "estoquesecundario) and not voltouestoque")),
            numero(terminal_,
                   QStringLiteral("select count(*) from produtovenda where baixouestoque and not "
                                  "voltouestoque and codvenda <> ") +
                       aberta));
        // The first delivery's fingerprint is kept, and the second must match it, showing that
        // redelivered items debit nothing again.
        const QString impressao = conexao().executa(estoqueCentral).texto(0, 0);
        if (entrega == 1)
            estoqueDepoisDaPrimeira = impressao;
        else
            EXPECT_EQ(impressao, estoqueDepoisDaPrimeira);
        // Marks everything as undelivered so the second pass redelivers all sales and every closed
        // session; the open session keeps its unexported flag.
        terminal_.executa(QStringLiteral("update venda set sincronizado = false"));
        terminal_.executa(QStringLiteral(
            "update movimentoacumulado set exportado = false where datafinal is not null"));
    }
}

} // namespace
} // namespace qv::test
