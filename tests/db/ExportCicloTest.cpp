/*
 * Runs the export against the central database and the two terminal databases that
 * ExportCenarioTest sets up, then checks the result. It compares each table's terminal copy with
 * the central one, and checks each terminal's own caixa row and versions. It also checks the
 * sequence of status lines and progress bars that the ui_ recorder captured, and the steps a
 * terminal that is already current still goes through. Each exporta() call is one whole cycle over
 * both terminals. ui_.chamadas and ui_.status keep filling across calls, so a test clears them
 * before a later cycle it inspects.
 */
#include "support/ExportCenario.h"

#include "connections/TDM1.h"
#include "db/Connection.h"
#include "export/TabelasExportacao.h"

#include <algorithm>

namespace qv::test {
namespace {

using ExportCicloTest = ExportCenarioTest;

// What a table's terminal copy must equal after a full export: the central
// statement and the terminal statement, with the columns that do not travel
// left out of both.
struct CopiaEsperada {
    // Table name, used for SCOPED_TRACE and to pick out the produto and cliente cases.
    const char* tabela;
    // The central and terminal statements are nullptr for produto and cliente, whose SQL is built
    // inside the comparison loop instead.
    const char* central;
    const char* terminal;
    // Columns dropped from both prints before they are compared. Empty means every column must
    // match.
    QStringList semColunas;
};

// %1 receives the comma-joined list from colunasProdutoExportadas(), so both sides print only the
// product columns that are exported, using the same statement.
const QString kProduto = QStringLiteral("select %1 from produto");

// The terminals visited one after the other, and side by side, each worker
// on its own connections.
class ExportCopiaCompletaTest : public ExportCenarioTest,
                                public ::testing::WithParamInterface<int> {
protected:
    // GetParam() is the number of terminals exported at once: 1 visits them in turn, 2 runs both
    // side by side.
    ExportCopiaCompletaTest() { terminaisSimultaneos_ = GetParam(); }
};

TEST_P(ExportCopiaCompletaTest, AFreshTerminalReceivesEveryTableAndItsVersions) {
    const QString colunasProduto = colunasProdutoExportadas().join(QLatin1Char(','));
    const QString caixaPropria = QStringLiteral("select * from caixa where codcaixa = %1");
    size_t maiorEmCurso = 0;
    // Each change to QListaCaixa records the largest number of terminals listed as in progress at
    // one moment. The lambda captures maiorEmCurso by reference, so the variable must outlive
    // exporta().
    dm_->QListaCaixa.defineAoMudar(
        [&] { maiorEmCurso = std::max(maiorEmCurso, dm_->QListaCaixa.emCurso().size()); });
    exporta();
    EXPECT_TRUE(avisos_.isEmpty()) << avisos_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textoLog(), QString());
    // Side by side, both terminals are expected to be in progress together, a peak of 2. One at a
    // time, the in-progress list is expected never to be filled, so the peak stays 0.
    EXPECT_EQ(maiorEmCurso, GetParam() > 1 ? 2u : 0u);

    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Restricts the caixa comparison to this terminal's row. For example, a terminal with
        // codcaixa 7 gets "select * from caixa where codcaixa = 7".
        const QString propria = caixaPropria.arg(caixa(i).codcaixa);
        const CopiaEsperada casos[] = {
            {"configuracao",
             "select * from configuracao",
             "select * from configuracao",
             {QStringLiteral("versaobanco"), QStringLiteral("codconfiguracao")}},
            {"configuracao2",
             "select * from configuracao2",
             "select * from configuracao2",
             {QStringLiteral("codconfiguracao"), QStringLiteral("tef_codigoloja"),
              QStringLiteral("tef_ip")}},
            {"configuracaonfce",
             "select * from configuracaonfce",
             "select * from configuracaonfce",
             {QStringLiteral("codconfiguracao")}},
            // A NULL flag reads as false and meets the terminal's default false.
            {"funcionario",
             "select f.*, coalesce(f.administrador, false) as adm from funcionario f",
             "select f.*, coalesce(f.administrador, false) as adm from funcionario f",
             {QStringLiteral("administrador")}},
            {"modeloserie", "select * from modeloserie", "select * from modeloserie", {}},
            {"emitente", "select * from emitente", "select * from emitente", {}},
            {"cliente", nullptr, nullptr, {}},
            {"planoconta", "select * from planoconta", "select * from planoconta", {}},
            {"formapagamento", "select * from formapagamento", "select * from formapagamento", {}},
            {"cfop", "select * from cfop", "select * from cfop", {}},
            {"aliquotaecf", "select * from aliquotaecf", "select * from aliquotaecf", {}},
            {"setor", "select * from setor", "select * from setor", {}},
            {"grupo", "select * from grupo", "select * from grupo", {}},
            {"produto", nullptr, nullptr, {}},
            {"codigobarra", "select * from codigobarra", "select * from codigobarra", {}},
            {"produtoorigemfinal",
             "select * from produtoorigemfinal",
             "select * from produtoorigemfinal",
             {}},
            {"promocao", "select * from promocao", "select * from promocao", {}},
            {"promocaoproduto",
             "select * from promocaoproduto",
             "select * from promocaoproduto",
             {}},
            {"configuracaocorcaixa",
             "select * from configuracaocorcaixa",
             "select * from configuracaocorcaixa",
             {}},
            {"config_scanntech",
             "select * from config_scanntech",
             "select * from config_scanntech",
             {}},
            {"promocaoscanntech",
             "select * from promocaoscanntech",
             "select * from promocaoscanntech",
             {}},
            {"ncm", "select * from ncm", "select * from ncm", {}},
            {"rt_cst", "select * from rt_cst", "select * from rt_cst", {}},
            {"rt_cclasstrib", "select * from rt_cclasstrib", "select * from rt_cclasstrib", {}},
        };
        for (const CopiaEsperada& caso : casos) {
            SCOPED_TRACE(caso.tabela);
            QString sqlCentral = QString::fromLatin1(caso.central),
                    sqlTerminal = QString::fromLatin1(caso.terminal);
            // SQL for the two nullptr cases. produto gets kProduto with the exported columns on
            // both sides. cliente gets the central and terminal statements of its version step,
            // which differ from each other.
            if (QLatin1String(caso.tabela) == QLatin1String("produto")) {
                sqlCentral = sqlTerminal = kProduto.arg(colunasProduto);
            } else if (QLatin1String(caso.tabela) == QLatin1String("cliente")) {
                sqlCentral = parametrosDe(Versao::Cliente).sqlCentral;
                sqlTerminal = parametrosDe(Versao::Cliente).sqlTerminal;
            }
            const QString esperado = impressao(central(), sqlCentral, caso.semColunas);
            // A print beginning with "0:" stands for an empty result. An empty central table would
            // let the equality below pass without checking anything.
            EXPECT_FALSE(esperado.startsWith(QLatin1String("0:"))) << "nothing to compare";
            EXPECT_EQ(impressao(terminal(i), sqlTerminal, caso.semColunas).toStdString(),
                      esperado.toStdString());
        }

        // Its own caixa row alone, with the columns that are the terminal's at
        // their defaults, and every version at the cycle's maximum.
        EXPECT_EQ(
            valor(terminal(i), QStringLiteral("select string_agg(codcaixa::text, ',') from caixa")),
            QString::number(caixa(i).codcaixa));
        // The export times are stamped centrally after the row travelled.
        QStringList fora = {
            QStringLiteral("versao_regimetributario"), QStringLiteral("ultimaatualizacao"),
            QStringLiteral("datahoraexportacao"), QStringLiteral("datahoraimportacao")};
        // The caixa step's own exclusions and every version column are also left out. Versions are
        // checked separately against the change logs below.
        for (const QString& c : parametrosDe(Versao::Caixa).exclusoes)
            fora << c;
        for (const ColunaVersao& c : colunasVersao())
            fora << QString::fromLatin1(c.coluna);
        EXPECT_EQ(impressao(terminal(i), propria, fora).toStdString(),
                  impressao(central(), propria, fora).toStdString());
        EXPECT_EQ(valor(terminal(i), QStringLiteral("select largura_descricao from caixa")),
                  QStringLiteral("300"));
        EXPECT_EQ(valor(terminal(i), QStringLiteral("select versao_regimetributario from caixa")),
                  QStringLiteral("-1"));
        for (const ColunaVersao& c : colunasVersao()) {
            // Columns with a negative versao are skipped. Every other version must equal
            // maximoCentral of its change log.
            if (c.versao < 0) continue;
            EXPECT_EQ(versao(i, QString::fromLatin1(c.coluna)),
                      maximoCentral(QString::fromLatin1(c.changeLog)))
                << c.coluna;
        }
        // Once the terminal's pass is done, the central caixa row must carry a non-null
        // datahoraexportacao.
        EXPECT_EQ(valor(central(),
                        QStringLiteral(
                            "select datahoraexportacao is not null from caixa where codcaixa = %1")
                            .arg(caixa(i).codcaixa)),
                  QStringLiteral("true"));
    }
}

// Runs the test once per worker count. The name generator turns 1 into one_by_one and 2 into
// side_by_side.
INSTANTIATE_TEST_SUITE_P(Visitas, ExportCopiaCompletaTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param > 1 ? "side_by_side" : "one_by_one");
                         });

// The first terminal's status lines in order, each marked with whether a
// progress bar was started under it: bulk loads never start one.
TEST_F(ExportCicloTest, AFreshTerminalShowsEachTableAndLoadsTheBigOnesInBulk) {
    exporta();
    QStringList vistos;
    // Walks the recorded UI calls in order. Status lines are unwrapped and kept, and an
    // IniciaProgresso that follows one marks it with '+'.
    for (const QString& chamada : ui_.chamadas) {
        if (chamada.startsWith(QLatin1String("MostraStatus("))) {
            // Strips the 13-character "MostraStatus(" prefix and the closing parenthesis, so
            // "MostraStatus(Exportando CFOP)" becomes "Exportando CFOP".
            const QString texto = chamada.mid(13, chamada.size() - 14);
            // A second "Iniciando Exportaçao" starts the next terminal, so only the first
            // terminal's lines are collected.
            if (texto == QStringLiteral("Iniciando Exportaçao") && !vistos.isEmpty()) break;
            vistos << texto;
        } else if (chamada.startsWith(QLatin1String("IniciaProgresso(")) && !vistos.isEmpty() &&
                   !vistos.last().endsWith(QLatin1Char('+'))) {
            // The endsWith check keeps a status that has several progress bars under it at a
            // single '+'.
            vistos.last() += QLatin1Char('+');
        }
    }
    // The cfop reload refills aliquotaecf in its own transaction, so the
    // tax-rate step finds nothing left to do.
    const QStringList esperados{
        QStringLiteral("Iniciando Exportaçao"),
        QStringLiteral("Carregando Versões"),
        QStringLiteral("Exportando Configuração"),
        QStringLiteral("Exportando Configuração 2"),
        QStringLiteral("Exportando Configuração NFCE"),
        QStringLiteral("Exportando Funcionários+"),
        QStringLiteral("Exportando Modelo / Série+"),
        QStringLiteral("Exportando Caixa+"),
        QStringLiteral("Exportando Emitente"),
        QStringLiteral("Exportando Clientes"),
        QStringLiteral("Exportando Plano de Contas+"),
        QStringLiteral("Exportando Formas de Pagamento+"),
        QStringLiteral("Exportando CFOP+"),
        QStringLiteral("Exportando Setor+"),
        QStringLiteral("Exportando Grupo+"),
        QStringLiteral("Exportando Produto"),
        QStringLiteral("Exportando Códigos de Barras"),
        QStringLiteral("Exportando Produto Origem Final"),
        QStringLiteral("Exportando Promoção+"),
        QStringLiteral("Exportando Promoção Produto+"),
        QStringLiteral("Exportando Configuração de Cores+"),
        QStringLiteral("Exportando Configuração Scanntech+"),
        QStringLiteral("Exportando Promoção ScannTech+"),
        QStringLiteral("Exportando RT CST"),
        QStringLiteral("Exportando RT Classificação"),
        QStringLiteral("Salvando Versões"),
    };
    // Joining both lists with '|' shows the whole sequence in one failure message when they
    // differ.
    EXPECT_EQ(vistos.join(QLatin1Char('|')).toStdString(),
              esperados.join(QLatin1Char('|')).toStdString());
    // The cycle ends by clearing the status line to an empty string.
    EXPECT_EQ(ui_.status.last(), QString());

    // A terminal that already has one customer receives them row by row.
    ui_.chamadas.clear();
    // Resets the terminal's customer version to -1 and keeps only the customer with the lowest
    // codcliente. The next cycle then exports customers to a terminal that already holds one.
    terminal(0).executaSimples(
        QStringLiteral("update caixa set versao_cliente = -1; delete from cliente where "
                       "codcliente <> (select min(codcliente) from cliente)"));
    exporta();
    const qsizetype status =
        ui_.chamadas.indexOf(QStringLiteral("MostraStatus(Exportando Clientes)"));
    ASSERT_GE(status, 0);
    // That path opens a progress bar right after the customer status line, sized by
    // loja_.clientes.
    EXPECT_EQ(ui_.chamadas.value(status + 1),
              QStringLiteral("IniciaProgresso(%1)").arg(loja_.clientes));
    // The customers then match the central ones, compared with the statements of the customer
    // version step.
    EXPECT_EQ(impressao(terminal(0), parametrosDe(Versao::Cliente).sqlTerminal),
              impressao(central(), parametrosDe(Versao::Cliente).sqlCentral));
}

// With every table current a terminal costs its versions and their save; an
// issuer change on an incremental pass leaves the status line alone.
TEST_F(ExportCicloTest, ACurrentTerminalShowsOnlyItsVersionSteps) {
    // The first cycle brings both terminals up to date, so the passes below have nothing to send
    // beyond what the case changes.
    exporta();
    const QStringList soVersoes{QStringLiteral("Iniciando Exportaçao"),
                                QStringLiteral("Carregando Versões"),
                                QStringLiteral("Salvando Versões")};
    // Two passes: one with no change, and one with an emitente change on the central database that
    // must reach the terminals without a status line of its own.
    const QStringList casos[] = {{},
                                 {QStringLiteral("update emitente set fantasia = 'LOJA NOVA'")}};
    for (const QStringList& mudanca : casos) {
        for (const QString& sql : mudanca)
            central().executaSimples(sql);
        ui_.status.clear();
        // Clearing every export time first shows that a pass which sends no table still stamps
        // both caixa rows again.
        central().executaSimples(QStringLiteral("update caixa set datahoraexportacao = null"));
        exporta();
        // Each terminal shows its three version steps, giving six lines for two terminals. The
        // trailing empty string is the status cleared at the end.
        EXPECT_EQ(ui_.status, soVersoes + soVersoes + QStringList{QString()});
        EXPECT_EQ(valor(central(),
                        QStringLiteral(
                            "select count(*) from caixa where datahoraexportacao is not null")),
                  QStringLiteral("2"));
        EXPECT_EQ(textoLog(), QString());
    }
    // Confirms, on the second terminal, that the second pass's change did travel.
    EXPECT_EQ(valor(terminal(1), QStringLiteral("select fantasia from emitente")),
              QStringLiteral("LOJA NOVA"));
}

} // namespace
} // namespace qv::test
