#include "support/ExportCenario.h"

#include "db/Connection.h"
#include "export/PurgaLogs.h"
#include "export/TabelasExportacao.h"
#include "export/Versoes.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace qv::test {
namespace {

// Two terminals: the first reached every cycle, the second cut off (its
// address refuses at once) while the central tables change under it.
class ExportPurgaTest : public ExportCenarioTest {
protected:
    void SetUp() override {
        ExportCenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(primeiraExportacao());
        alcancavel(1, false);
        // Changes of several logs while the second terminal is away.
        central().executaSimples(
            QStringLiteral("update produto set preco = preco + 1;"
                           "update cliente set razaosocialnome = razaosocialnome || ' X' where "
                           "codcliente in (select codcliente from cliente order by 1 limit 5);"
                           "update setor set descricao = descricao || ' X';"
                           "delete from codigobarra where codcodigobarra in (select codcodigobarra "
                           "from codigobarra order by 1 limit 2);"));
        exporta();
        apagaLog();
    }

    void alcancavel(size_t i, bool sim) {
        central().executa(QStringLiteral("update caixa set ip = :ip where codcaixa = :c"),
                          {{QStringLiteral("ip"), sim ? caixa(i).ip : QStringLiteral("127.0.0.9")},
                           {QStringLiteral("c"), caixa(i).codcaixa}});
    }
    // When the central database last recorded the terminal's versions.
    void registradoHa(size_t i, int dias) {
        central().executa(
            QStringLiteral(
                "update caixa set ultimaatualizacao = localtimestamp - make_interval(days => :d) "
                "where codcaixa = :c"),
            {{QStringLiteral("d"), dias}, {QStringLiteral("c"), caixa(i).codcaixa}});
    }
    long long conta(const QString& changeLog, const QString& condicao) {
        return valor(central(),
                     QStringLiteral("select count(*) from %1 where %2").arg(changeLog, condicao))
            .toLongLong();
    }
    // The lowest version over the terminals that hold entries back, read from
    // the terminals' own databases.
    long long horizonte(const ColunaVersao& c, bool comSegundo) {
        const QString coluna = QLatin1String(c.coluna);
        return comSegundo ? std::min(versao(0, coluna), versao(1, coluna)) : versao(0, coluna);
    }
    ResultadoPurga purga(const AjustesPurga& ajustes) {
        PurgaLogs p(ajustes);
        return p.executa(central(), logPurga_);
    }

    QTemporaryDir pastaLog_;
    RelogioSistema relogioPurga_;
    LogArquivo logPurga_{ProgramPaths(pastaLog_.path()), relogioPurga_, nullptr};
};

// For every log: the entries below the lowest version over the terminals that
// count are gone, every other entry is still there. A terminal recorded long
// ago does not count; one that comes close to that is warned about.
TEST_F(ExportPurgaTest, PurgeRemovesExactlyTheEntriesEveryCountingTerminalHolds) {
    struct Caso {
        const char* descricao;
        int diasSegundo; // since the second terminal's versions were recorded
        bool segundoConta;
        const char* noLog; // expected in the program's log, or null
    };
    const Caso casos[] = {
        {"second terminal recent", 1, true, nullptr},
        {"second terminal close to the retention", 25, true, "deixa de segurar"},
        {"second terminal past the retention", 31, false, "não segura mais"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        registradoHa(1, caso.diasSegundo);
        std::map<std::string, long long> mantidas;
        long long purgaveis = 0;
        for (const ColunaVersao& c : colunasVersao()) {
            if (c.versao < 0) continue;
            const QString log = QLatin1String(c.changeLog);
            const long long h = horizonte(c, caso.segundoConta);
            mantidas[c.changeLog] = conta(log, QStringLiteral("id >= %1").arg(h));
            purgaveis += conta(log, QStringLiteral("id < %1").arg(h));
        }
        const ResultadoPurga r = purga({30, 7, 60000, 7});
        EXPECT_FALSE(r.pendente);
        EXPECT_EQ(r.removidas, purgaveis);
        for (const ColunaVersao& c : colunasVersao()) {
            if (c.versao < 0) continue;
            SCOPED_TRACE(c.changeLog);
            const QString log = QLatin1String(c.changeLog);
            EXPECT_EQ(conta(log, QStringLiteral("true")), mantidas[c.changeLog]);
            EXPECT_EQ(conta(log, QStringLiteral("id < %1").arg(horizonte(c, caso.segundoConta))),
                      0);
        }
        // A log no terminal counts for is left alone.
        EXPECT_GT(conta(QStringLiteral("offline_regimetributario"), QStringLiteral("true")), 0);
        QFile f(ProgramPaths(pastaLog_.path()).arquivoLog());
        const QString texto =
            f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        if (caso.noLog)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.noLog))) << texto.toStdString();
        else
            EXPECT_EQ(texto, QString());
        f.close();
        QFile::remove(f.fileName());
    }
}

// Past the retention the second terminal no longer holds the purge; when it is
// reached again, each table whose entries it missed is reloaded whole instead
// of passed over incrementally, and it ends equal to the central tables.
TEST_F(ExportPurgaTest, TerminalBackAfterTheRetentionGetsAFullReloadOfEachPurgedTable) {
    registradoHa(1, 31);
    const ResultadoPurga r = purga({30, 7, 60000, 5000});
    ASSERT_GT(r.removidas, 0);
    const long long produtoAntes = versao(1, QStringLiteral("versao_produto"));
    ASSERT_LT(produtoAntes,
              valor(central(), QStringLiteral("select min(id) from offline_produto")).toLongLong() -
                  1);

    alcancavel(1, true);
    exporta();
    const QString log = textoLog();
    for (const char* exportador :
         {"ExportaProduto", "ExportaCliente", "ExportaSetor", "ExportaCodigobarra"}) {
        SCOPED_TRACE(exportador);
        EXPECT_TRUE(log.contains(QStringLiteral("%1 ").arg(QLatin1String(exportador))))
            << log.toStdString();
    }
    EXPECT_GE(log.count(QStringLiteral("abaixo das entradas mantidas")), 4) << log.toStdString();
    // The first terminal was current: nothing reloaded there.
    EXPECT_FALSE(log.contains(QStringLiteral("Caixa %1 na versão").arg(caixa(0).numerocaixa)))
        << log.toStdString();

    const QString produto = QStringLiteral("select %1 from produto")
                                .arg(colunasProdutoExportadas().join(QLatin1Char(',')));
    const QString cliente = parametrosDe(Versao::Cliente).sqlCentral;
    EXPECT_EQ(impressao(terminal(1), produto).toStdString(),
              impressao(central(), produto).toStdString());
    EXPECT_EQ(impressao(terminal(1), parametrosDe(Versao::Cliente).sqlTerminal).toStdString(),
              impressao(central(), cliente).toStdString());
    EXPECT_EQ(impressao(terminal(1), QStringLiteral("select * from setor")).toStdString(),
              impressao(central(), QStringLiteral("select * from setor")).toStdString());
    // Rows deleted centrally while it was away are gone there too.
    EXPECT_EQ(impressao(terminal(1), QStringLiteral("select * from codigobarra")).toStdString(),
              impressao(central(), QStringLiteral("select * from codigobarra")).toStdString());
    for (const ColunaVersao& c : colunasVersao()) {
        if (c.versao < 0) continue;
        EXPECT_EQ(versao(1, QString::fromLatin1(c.coluna)),
                  maximoCentral(QString::fromLatin1(c.changeLog)))
            << c.coluna;
    }
    // Its versions are recorded again: it holds the purge once more.
    EXPECT_EQ(
        valor(central(), QStringLiteral("select versao_produto from caixa where codcaixa = %1")
                             .arg(caixa(1).codcaixa)),
        QString::number(versao(1, QStringLiteral("versao_produto"))));
}

// With a limit of no time, each run removes one batch and says work is left;
// the runs together end where one unbounded run ends.
TEST_F(ExportPurgaTest, EachRunRemovesBoundedBatchesAndLaterRunsFinishTheBacklog) {
    registradoHa(1, 31);
    const long long total = conta(QStringLiteral("offline_produto"), QStringLiteral("true"));
    const long long alvo =
        total - conta(QStringLiteral("offline_produto"),
                      QStringLiteral("id >= %1").arg(versao(0, QStringLiteral("versao_produto"))));
    ASSERT_GT(alvo, 10);
    long long removidas = 0;
    int execucoes = 0;
    for (;; ++execucoes) {
        ASSERT_LT(execucoes, 1000);
        const ResultadoPurga r = purga({30, 7, 0, 4});
        EXPECT_LE(r.lotes, 1);
        EXPECT_LE(r.removidas, 4);
        removidas += r.removidas;
        if (!r.pendente) break;
    }
    EXPECT_GE(execucoes, int(alvo / 4));
    EXPECT_EQ(conta(QStringLiteral("offline_produto"), QStringLiteral("true")), total - alvo);
    EXPECT_EQ(conta(QStringLiteral("offline_produto"),
                    QStringLiteral("id < %1").arg(versao(0, QStringLiteral("versao_produto")))),
              0);
    EXPECT_GE(removidas, alvo);
}

// The cycle itself purges at its end, with the versions it has just recorded.
TEST_F(ExportPurgaTest, TheExportCyclePurgesAtItsEnd) {
    alcancavel(1, true);
    PurgaLogs purgaCiclo({30, 7, 60000, 5000});
    ajustes_.purga = &purgaCiclo;
    exporta();
    for (const ColunaVersao& c : colunasVersao()) {
        if (c.versao < 0) continue;
        SCOPED_TRACE(c.changeLog);
        const long long h = horizonte(c, true);
        EXPECT_EQ(h, maximoCentral(QString::fromLatin1(c.changeLog)));
        // Only the entry at the terminals' version is left.
        EXPECT_EQ(conta(QLatin1String(c.changeLog), QStringLiteral("id <> %1").arg(h)), 0);
    }
}

} // namespace
} // namespace qv::test
