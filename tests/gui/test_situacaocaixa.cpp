// The terminal situation window: what the cycles recorded, and its refresh.
#include "connections/EstadoCaixas.h"
#include "dialogs/TFSituacaoCaixa.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace qv {

namespace {

// Clock whose time each test moves by assigning momento, so every recorded stamp is predictable.
class RelogioAjustavel : public Clock {
public:
    QDateTime agora() const override { return momento; }
    QDateTime momento{QDate(2026, 12, 13), QTime(10, 15, 3)};
};

// Renders the pending table as "table=count" per row, in the order shown.
QStringList linhas(const QTableWidget* t) {
    QStringList l;
    for (int i = 0; i < t->rowCount(); ++i)
        l << t->item(i, 0)->text() + QLatin1Char('=') + t->item(i, 1)->text();
    return l;
}

} // namespace

class TestSituacaoCaixa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A terminal with nothing recorded still gets a window: the title uses the code 3 and every
    // field shows its empty text.
    void unknownTerminalShowsNothingYet() {
        RelogioAjustavel relogio;
        EstadoCaixas estado(relogio);
        TFSituacaoCaixa janela(estado, 3);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Situação do Caixa 3"));
        QCOMPARE(janela.lbUltimaExportacao->text(), QStringLiteral("nenhuma ainda"));
        QCOMPARE(janela.lbErroImportacao->text(), QStringLiteral("nenhum"));
        QCOMPARE(janela.tbPendentes->rowCount(), 0);
    }

    void showsWhatTheCyclesRecordedAndFollowsThem() {
        RelogioAjustavel relogio;
        EstadoCaixas estado(relogio);
        // The number "03" given here replaces the code in the window title.
        estado.inicioExportacao(3, QStringLiteral("03"));
        estado.pendentesExportacao(3, QStringLiteral("produto"), 12);
        estado.pendentesExportacao(3, QStringLiteral("cliente"), 2);
        estado.fimExportacao(3, true);
        // Moving the clock by 60 s makes the import error's stamp one minute later than the
        // export's.
        relogio.momento = relogio.momento.addSecs(60);
        estado.inicioImportacao(3, QStringLiteral("03"));
        // A message as a server may write it: markup must show as text.
        estado.erroImportacao(3, QStringLiteral("vendas"),
                              QStringLiteral("valor <b>inválido</b> em codvenda"));
        estado.vendasPendentes(3, 4);
        estado.fimImportacao(3, true);

        TFSituacaoCaixa janela(estado, 3);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Situação do Caixa 03"));
        // The clean export shows the clock's time, and the test expects an import that recorded an
        // error not to count as a last import.
        QCOMPARE(janela.lbUltimaExportacao->text(), QStringLiteral("13/12/2026 10:15:03"));
        QCOMPARE(janela.lbErroExportacao->text(), QStringLiteral("nenhum"));
        QCOMPARE(janela.lbUltimaImportacao->text(), QStringLiteral("nenhuma ainda"));
        QCOMPARE(janela.lbErroImportacao->text(),
                 QStringLiteral(
                     "13/12/2026 10:16:03 - tabela vendas\nvalor <b>inválido</b> em codvenda"));
        // Plain text keeps the server's markup visible instead of rendering it.
        QCOMPARE(janela.lbErroImportacao->textFormat(), Qt::PlainText);
        QCOMPARE(janela.lbVendasPendentes->text(), QStringLiteral("4"));
        // Rows come out sorted by table name, not in the order they were recorded.
        QCOMPARE(linhas(janela.tbPendentes),
                 (QStringList{QStringLiteral("cliente=2"), QStringLiteral("produto=12")}));

        // The next export clears a table and succeeds; the open window follows.
        janela.show();
        // A new export replaces the pending list: cliente, not reported this time, disappears.
        estado.inicioExportacao(3, QStringLiteral("03"));
        estado.pendentesExportacao(3, QStringLiteral("produto"), 1);
        estado.fimExportacao(3, true);
        // Polled for up to 3 s rather than checked at once, so an update that reaches the window
        // later still passes.
        QTRY_COMPARE_WITH_TIMEOUT(linhas(janela.tbPendentes),
                                  QStringList{QStringLiteral("produto=1")}, 3000);
    }

    void oneWindowPerTerminal() {
        RelogioAjustavel relogio;
        EstadoCaixas estado(relogio);
        QWidget principal;
        // Repeated calls for one terminal reuse its window: three calls, for terminals 3, 3 and 4,
        // leave two visible children of principal.
        mostraSituacaoCaixa(estado, 3, &principal);
        mostraSituacaoCaixa(estado, 3, &principal);
        mostraSituacaoCaixa(estado, 4, &principal);
        const auto janelas = principal.findChildren<TFSituacaoCaixa*>();
        QCOMPARE(janelas.size(), 2);
        for (TFSituacaoCaixa* j : janelas)
            QVERIFY(j->isVisible());
    }
};

} // namespace qv

QTEST_MAIN(qv::TestSituacaoCaixa)
#include "test_situacaocaixa.moc"
