#include "support/ParDeBancos.h"
#include "support/RecordingUserInterface.h"

#include "export/EstadoExportacao.h"
#include "export/TabelasExportacao.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// The NCM table between a central database and a terminal database of the
// same or of different encodings (older stores keep Windows-1252 text in
// SQL_ASCII databases). An accented description is the same text on both
// sides once copied, so the next cycle must leave the terminal's table alone.

// The description in the database's own bytes.
QString descricao(const char* codificacao, const char* utf8, const char* win1252) {
    return literalDeBytes(codificacaoLegada(codificacao) ? QByteArray(win1252) : QByteArray(utf8));
}

const QString kTabela = QStringLiteral(
    "create table ncm (codncm serial primary key, ncm varchar(11), descricao text, cest "
    "varchar(7), "
    "codatividade varchar(11), aliquotaprev double precision default 0, codreceita varchar(10))");

// The pair's origin is the central database, its destination the terminal.
class ExportNCMCodificacaoTest : public ParDeBancosTest {
protected:
    void SetUp() override {
        ParDeBancosTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        origem_.executa(kTabela);
        destino_.executa(kTabela);
        const char* c = GetParam().origem;
        origem_.executaSimples(
            QStringLiteral("insert into ncm (ncm, descricao, aliquotaprev) values "
                           "('09012100', %1, 0.1), ('22011000', %2, 1.2345678901234567), "
                           "('48181000', %3, null)")
                .arg(descricao(c, "Café torrado, não descafeinado",
                               "Caf\xe9 torrado, n\xe3o descafeinado"),
                     descricao(c, "Águas minerais", "\xc1guas minerais"),
                     QStringLiteral("'Papel higienico'")));
    }

    void exportaNCM() {
        VetorVersoes versoes;
        const MaximosCentrais maximos;
        AmbienteExportacao ambiente{{origem_, destino_, ui_, log_, {}, 1, QStringLiteral("001")}};
        EstadoExportacao estado{ambiente, versoes, maximos};
        const ParametrosTabela& ncm = tabelasExportacao().front();
        ASSERT_EQ(ncm.nomeLog, QStringLiteral("ExportaNCM"));
        ncm.exportadorProprio(estado, ncm);
    }
    QString textoLog() const {
        QFile f(caminhos_.arquivoLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The rows' versions on the terminal: a reload writes them all anew.
    QString versoesTerminal() {
        return destino_
            .executa(QStringLiteral("select string_agg(xmin::text, ',' order by codncm) from ncm"))
            .texto(0, 0);
    }

    QTemporaryDir pasta_;
    ProgramPaths caminhos_{pasta_.path()};
    RelogioSistema relogio_;
    RecordingUserInterface ui_;
    LogArquivo log_{caminhos_, relogio_, nullptr};
};

TEST_P(ExportNCMCodificacaoTest, TheSameTextIsLeftAloneAndAChangedTextReloadsWithALogLine) {
    exportaNCM();
    const QString recarga =
        QStringLiteral(":Tabela NCM recarregada no terminal por conteúdo diferente: 3 linhas");
    EXPECT_EQ(textoLog(), QString()) << "a table that grew is loaded without a line";
    const db::Result lidas =
        destino_.executa(QStringLiteral("select descricao from ncm order by codncm"));
    ASSERT_EQ(lidas.linhas(), 3);
    EXPECT_EQ(lidas.texto(0, 0).toStdString(), "Café torrado, não descafeinado");
    EXPECT_EQ(lidas.texto(1, 0).toStdString(), "Águas minerais");

    // Nothing changed: no reload, no line.
    const QString antes = versoesTerminal();
    exportaNCM();
    EXPECT_EQ(versoesTerminal(), antes);
    EXPECT_EQ(textoLog(), QString());

    // One description changed centrally, the count unchanged: reloaded, logged.
    origem_.executaSimples(
        QStringLiteral("update ncm set descricao = %1 where ncm = '22011000'")
            .arg(descricao(GetParam().origem, "Águas gaseificadas", "\xc1guas gaseificadas")));
    exportaNCM();
    EXPECT_NE(versoesTerminal(), antes);
    EXPECT_EQ(textoLog().count(recarga), 1) << textoLog().toStdString();
    EXPECT_TRUE(textoLog().startsWith(QStringLiteral("ExportaNCM "))) << textoLog().toStdString();
    EXPECT_EQ(destino_.executa(QStringLiteral("select descricao from ncm where ncm = '22011000'"))
                  .texto(0, 0)
                  .toStdString(),
              "Águas gaseificadas");
}

INSTANTIATE_TEST_SUITE_P(Pares, ExportNCMCodificacaoTest,
                         ::testing::Values(ParCodificacoes{"SQL_ASCII", "UTF8"},
                                           ParCodificacoes{"UTF8", "SQL_ASCII"},
                                           ParCodificacoes{"UTF8", "UTF8"},
                                           ParCodificacoes{"SQL_ASCII", "SQL_ASCII"}),
                         nomeDoPar);

} // namespace
} // namespace qv::test
