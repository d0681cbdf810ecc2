// The grid's marks on terminals that need a look, and the situation kept in
// the central database shown by a window that has just started.
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/MarcasCaixas.h"
#include "app/gui/PainelCaixas.h"
#include "app/gui/TFPrincipal.h"
#include "connections/SituacaoCentral.h"
#include "db/DbError.h"
#include "dialogs/TFSituacaoCaixa.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using SituacaoCaixaPtr = std::shared_ptr<qv::SituacaoCaixa>;
// Registers the shared-pointer type so each row of the marcas data table can carry a whole
// SituacaoCaixa through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(SituacaoCaixaPtr)

namespace qv {

namespace {

// Fixed instant passed to marcasCaixas as the current time, so every age that situacao builds is
// exact to the minute.
const QDateTime kAgora(QDate(2026, 12, 13), QTime(15, 0));

// Builds terminal 7's situation with its last export and last import set the given number of
// minutes before kAgora. A negative count leaves that timestamp unset, which the "nunca" row uses
// for the export. Both attempts are stamped at kAgora.
SituacaoCaixa situacao(int exportacaoMin, int importacaoMin) {
    SituacaoCaixa s;
    s.codcaixa = 7;
    s.numerocaixa = QStringLiteral("7");
    // The product is formed as long long, the type addSecs takes; for 200 minutes the export lands
    // 12000 seconds before kAgora.
    if (exportacaoMin >= 0) s.ultimaExportacao = kAgora.addSecs(-60LL * exportacaoMin);
    if (importacaoMin >= 0) s.ultimaImportacao = kAgora.addSecs(-60LL * importacaoMin);
    s.tentativaExportacao = s.tentativaImportacao = kAgora;
    return s;
}

} // namespace

class TestPainelSituacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // periodo is in milliseconds, so 60000 is one minute. With ages of 1 and 2 minutes, or 2 and
    // 1, nothing is marked. An import 4 periods old is marked "atrasado". A period of 0 marks
    // nothing, even at 600 minutes.
    void marcas_data() {
        QTest::addColumn<SituacaoCaixaPtr>("s");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("segundaLinha");

        SituacaoCaixa falhou = situacao(1, 1);
        falhou.exportacaoFalhou = true;
        falhou.ultimoErroExportacao =
            ErroCaixa{kAgora, QStringLiteral("produto"), QStringLiteral("valor <recusado>")};
        SituacaoCaixa nunca = situacao(-1, 1);
        QTest::newRow("em dia") << ptr(situacao(1, 2)) << 60000 << ""
                                << "";
        QTest::newRow("falhou") << ptr(falhou) << 60000 << "falhou"
                                << "A última exportação falhou em produto: valor <recusado>";
        QTest::newRow("dois periodos") << ptr(situacao(2, 1)) << 60000 << ""
                                       << "";
        QTest::newRow("quatro periodos") << ptr(situacao(1, 4)) << 60000 << "atrasado"
                                         << "Sem sincronizar há 4 min";
        // 200 minutes is written as 3 h 20 min (3 × 60 + 20); an import at age 0 does not hide the
        // old export.
        QTest::newRow("so a exportacao antiga") << ptr(situacao(200, 0)) << 60000 << "atrasado"
                                                << "Sem sincronizar há 3 h 20 min";
        QTest::newRow("nunca por inteiro") << ptr(nunca) << 60000 << "atrasado"
                                           << "Nunca sincronizou por inteiro";
        QTest::newRow("periodo zero") << ptr(situacao(600, 600)) << 0 << ""
                                      << "";
    }

    void marcas() {
        QFETCH(SituacaoCaixaPtr, s);
        QFETCH(int, periodo);
        QFETCH(QString, marca);
        QFETCH(QString, segundaLinha);
        // The panel gets a single row with code 7, the same code situacao gives, so whatever mark
        // results belongs to row 0.
        PainelCaixas painel;
        ListaCaixasTela lista;
        TRegistroCaixa r;
        r.codcaixa = 7;
        r.numerocaixa = QStringLiteral("7");
        lista.registros.push_back(r);
        painel.mostra(lista);
        painel.marca(marcasCaixas({*s}, kAgora, periodo, LimitesSituacao{}));

        const std::optional<MarcaCaixa> m = painel.marcaNoPainel(0);
        // Each row's text is split at newlines: the first line is the terminal itself and the
        // second, when present, explains the mark.
        const QStringList linhas = painel.textos().value(0).split(QLatin1Char('\n'));
        if (marca.isEmpty()) {
            QVERIFY(!m.has_value());
            QCOMPARE(linhas.size(), 1);
            return;
        }
        QVERIFY(m.has_value());
        QCOMPARE(m->falhou, marca == QLatin1String("falhou"));
        QCOMPARE(m->atrasado, marca == QLatin1String("atrasado"));
        // The panel text carries angle brackets as entities, so they are turned back before
        // comparing with the plain message of the "falhou" row.
        QCOMPARE(linhas.value(1)
                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                     .replace(QStringLiteral("&gt;"), QStringLiteral(">")),
                 segundaLinha);
    }

    // What an earlier run kept shows as soon as a new window has started.
    void janelaNovaMostraASituacaoGuardada() {
        // Creating the database can throw; under CI the test fails, elsewhere it is skipped.
        QString banco;
        try {
            banco = test::criaBancoComEsquema(QStringLiteral("qvpainel"));
        } catch (const db::DbError& e) {
            if (qgetenv("CI") == "true") QFAIL(e.what());
            QSKIP(e.what());
        }
        // Scope guard with a captureless lambda as its deleter: the database is dropped however
        // the test leaves, including an early return from a failed QVERIFY.
        const std::unique_ptr<const QString, void (*)(const QString*)> apaga(
            &banco, [](const QString* n) { test::apagaBanco(*n); });
        // Used as the program folder given to ProgramPaths; the arquivo.ini written into it points
        // at the test database.
        QTemporaryDir pasta;
        {
            // The block closes this connection before the window starts, leaving only the inserted
            // rows behind.
            db::Connection c;
            c.defineParametros(test::parametrosServidor(banco));
            c.executaSimples(QStringLiteral(
                "insert into modeloserie (codmodeloserie, modelo) values (1, '65');"
                "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, "
                "nomedb) values (1, '1', '127.0.0.9', true, 1, 'pdv'), (2, '2', '127.0.0.9', "
                "true, 1, 'pdv')"));
            const QVariant agora = valorCarimbo(QDateTime::currentDateTime());
            // Terminal 1 is stored with a failed export at step produto and terminal 2 without a
            // failure; all stamps are the current time.
            c.executa(QStringLiteral(
                          "insert into situacao_caixa (codcaixa, numerocaixa, ultimaexportacao, "
                          "ultimaimportacao, exportacaofalhou, erroexportacaoem, "
                          "erroexportacaoetapa, erroexportacaomensagem, atualizadoem) values "
                          "(1, '1', :a, :a, true, :a, 'produto', 'preço recusado', :a), "
                          "(2, '2', :a, :a, false, null, null, null, :a)"),
                      {{QStringLiteral("a"), agora}});
            // One failing record for terminal 1 (table produto, code 77, after 4 attempts), which
            // the situation window later lists.
            c.executa(QStringLiteral("insert into situacao_caixa_falha (codcaixa, lado, tabela, "
                                     "codigo, primeirafalha, ultimafalha, tentativas, mensagem) "
                                     "values (1, 'exportacao', 'produto', 77, :a, :a, 4, "
                                     "'preço recusado')"),
                      {{QStringLiteral("a"), agora}});
            const auto p = test::parametrosServidor(banco);
            QFile ini(pasta.filePath(QStringLiteral("arquivo.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[bd]\nnome=%1\nhost=%2\n[dadosbanco]\nsenha=%3\nporta=%4\n["
                                     "conexao]\ntempolimite=2\n")
                          .arg(banco, p.servidor, p.senha)
                          .arg(p.porta)
                          .toUtf8());
        }

        RecordingUserInterface ui;
        ControleCiclos controle{ProgramPaths(pasta.path()), ui};
        TFPrincipal janela(controle, ui);
        // The spy is made before show so inicioTerminou cannot fire unseen; start-up then gets up
        // to 30 s to load the stored situation.
        QSignalSpy inicio(&controle, &ControleCiclos::inicioTerminou);
        janela.show();
        QVERIFY(inicio.wait(30000));

        const QStringList paineis = janela.painel()->textos();
        // Row 0, terminal 1, must end with the stored export error as its second line.
        QVERIFY2(paineis[0].endsWith(
                     QStringLiteral("\nA última exportação falhou em produto: preço recusado")),
                 qPrintable(paineis[0]));
        QVERIFY(janela.painel()->marcaNoPainel(0)->falhou);
        // Terminal 2 has neither a failure nor old timestamps, so it carries no mark.
        QVERIFY(!janela.painel()->marcaNoPainel(1).has_value());

        // The window for terminal 1 reads the controller's state, so it shows what start-up loaded
        // from the database.
        TFSituacaoCaixa situacaoUm(controle.estadoCaixas(), 1);
        QVERIFY2(situacaoUm.lbErroExportacao->text().endsWith(
                     QStringLiteral(" - tabela produto\npreço recusado")),
                 qPrintable(situacaoUm.lbErroExportacao->text()));
        QCOMPARE(situacaoUm.tbFalhas->rowCount(), 1);
        // Column 0 joins the table and the code, and column 2 holds the attempt count.
        QCOMPARE(situacaoUm.tbFalhas->item(0, 0)->text(), QStringLiteral("produto 77"));
        QCOMPARE(situacaoUm.tbFalhas->item(0, 2)->text(), QStringLiteral("4"));
    }

private:
    static SituacaoCaixaPtr ptr(const SituacaoCaixa& s) {
        return std::make_shared<SituacaoCaixa>(s);
    }
};

} // namespace qv

QTEST_MAIN(qv::TestPainelSituacao)
#include "test_painelsituacao.moc"
