// The authorization window offscreen against a real central database.
#include "RoteiroModal.h"
#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "dialogs/TFADM.h"
#include "dialogs/TFAlerta.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace qv {

namespace {

// Fixed clock, so the audit row's operation time compares as exact text.
class RelogioFixo : public Clock {
public:
    QDateTime agora() const override { return QDateTime(QDate(2026, 12, 13), QTime(3, 4, 5)); }
};

// Lists the combo's entries in display order.
QStringList nomes(const QComboBox* lista) {
    QStringList n;
    for (int i = 0; i < lista->count(); ++i)
        n << lista->itemText(i);
    return n;
}

// What the person did and saw through one SolicitaLiberacao call.
struct Passagem {
    QStringList alertas;      // texts of the alerts shown after the window
    QList<TTipoAlerta> tipos; // their kinds
    QStringList errosPadrao;  // texts of the standard error boxes
};

} // namespace

class TestTFADM : public QObject {
    Q_OBJECT

private:
    // Name of the created database; it stays empty when creation fails, which cleanupTestCase
    // checks before dropping.
    QString banco_;
    // One connection shared by every test, by the windows and by the audit queries.
    std::unique_ptr<db::Connection> conexao_;
    RelogioFixo relogio_;
    QTemporaryDir pasta_;

    db::Connection& c() { return *conexao_; }
    // Reads a single count from the first cell of the query's result.
    long long conta(const QString& sql) { return c().executa(sql).valor(0, 0).toLongLong(); }

    // The window's step: wait for the list, choose, type, confirm or cancel.
    static test::RoteiroModal::Passo preenche(const QString& nome, const QString& senha,
                                              bool confirma) {
        // Returns false while the widget is not this window, is hidden, or has an empty list while
        // administrators are still possible; otherwise it acts and returns true. An empty or
        // unknown name makes findText return -1, leaving nothing chosen, as the "no employee
        // chosen" row needs. BitBtn1 confirms and BitBtn2 cancels.
        return [=](QWidget* w) {
            auto* janela = qobject_cast<TFADM*>(w);
            if (!janela || !janela->isVisible() ||
                (janela->DBLookupComboBox1->count() == 0 && !janela->semAdministrador()))
                return false;
            janela->DBLookupComboBox1->setCurrentIndex(janela->DBLookupComboBox1->findText(nome));
            QTest::keyClicks(janela->edtSenha, senha);
            test::RoteiroModal::pressiona(confirma ? janela->BitBtn1 : janela->BitBtn2);
            return true;
        };
    }
    // Records each alert's text and kind, then closes it with its confirm button or with Escape,
    // which is how the closing question is answered yes or no.
    static test::RoteiroModal::Passo anotaAlerta(Passagem& p, bool confirma = false) {
        return [&p, confirma](QWidget* w) {
            auto* a = qobject_cast<TFAlerta*>(w);
            if (!a || !a->isVisible()) return false;
            p.alertas << a->texto->text();
            p.tipos << a->TipoAlerta;
            if (confirma)
                test::RoteiroModal::pressiona(a->BtnConfirmar);
            else
                QTest::keyClick(a, Qt::Key_Escape);
            return true;
        };
    }
    // Records a standard error box's text and accepts it, so the authorization window gets control
    // back.
    static test::RoteiroModal::Passo anotaErroPadrao(Passagem& p) {
        return [&p](QWidget* w) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            if (!caixa || !caixa->isVisible()) return false;
            p.errosPadrao << caixa->text();
            caixa->accept();
            return true;
        };
    }

private Q_SLOTS:
    // Without a reachable server the whole class fails under CI and is skipped elsewhere.
    void initTestCase() {
        try {
            banco_ = test::criaBancoComEsquema(QStringLiteral("qvadm"));
        } catch (const db::DbError& e) {
            if (qgetenv("CI") == "true") QFAIL(e.what());
            QSKIP(e.what());
        }
        conexao_ = std::make_unique<db::Connection>(QStringLiteral("DBPostgres"));
        conexao_->defineParametros(test::parametrosServidor(banco_));
        conexao_->conecta();
    }

    // The shared connection is released first so it does not hold the database being dropped.
    void cleanupTestCase() {
        conexao_.reset();
        if (!banco_.isEmpty()) test::apagaBanco(banco_);
    }

    // Employees: 5 an active administrator, 6 an inactive one, 7 no
    // administrator, 8 with the flag NULL, -1 the built-in administrator.
    void init() {
        // Each test starts from the same five employees and an empty audit table; deleting those
        // codes first makes the inserts repeatable.
        c().executaSimples(QStringLiteral(
            "delete from operacaoadm; delete from funcionario where codfuncionario in (5, 6, 7, 8, "
            "-1);"
            "insert into funcionario (codfuncionario, nome, senha, administrador, inativo) values "
            "(5, 'BEATRIZ', 'b123', true, false), (6, 'ANA', 'a123', true, true), (7, 'CARLOS', "
            "'c123', false, false), "
            "(8, 'DANIEL', 'd123', null, false), (-1, 'SUPORTE', 's123', true, false)"));
        // The log file is removed so that a test reads only the lines it wrote itself.
        QFile::remove(ProgramPaths(pasta_.path()).arquivoLog());
    }

    // Only employees with administrador true are listed, in name order. CARLOS (false) and DANIEL
    // (NULL) never appear, and ANA, who is inactive, appears only when inactive employees are
    // shown.
    void windowListsAdministratorsOnly_data() {
        QTest::addColumn<bool>("naoExibirInativos");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("inactive listed")
            << false
            << QStringList{QStringLiteral("ANA"), QStringLiteral("BEATRIZ"),
                           QStringLiteral("SUPORTE")};
        QTest::newRow("inactive hidden")
            << true << QStringList{QStringLiteral("BEATRIZ"), QStringLiteral("SUPORTE")};
    }
    void windowListsAdministratorsOnly() {
        QFETCH(bool, naoExibirInativos);
        QFETCH(QStringList, esperados);
        LiberacaoAdministrador liberacao(c(), relogio_);
        TFADM janela(liberacao, naoExibirInativos);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTRY_COMPARE(nomes(janela.DBLookupComboBox1), esperados);
        QCOMPARE(janela.Label1->text(), QStringLiteral("Administrador"));
        // Nothing is preselected and focus starts on the list, so the person must choose.
        QCOMPARE(janela.DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), janela.DBLookupComboBox1);
        QCOMPARE(janela.edtSenha->echoMode(), QLineEdit::Password);
        QVERIFY(!janela.semAdministrador());
    }

    void enterMovesOnAsTabAndEscCancels() {
        LiberacaoAdministrador liberacao(c(), relogio_);
        TFADM janela(liberacao, false);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTRY_VERIFY(janela.DBLookupComboBox1->count() > 0);
        // Enter moves focus as Tab does: from the list to the password, confirm and cancel, then
        // back to the list after four presses.
        const QList<QWidget*> ordem{janela.edtSenha, janela.BitBtn1, janela.BitBtn2,
                                    janela.DBLookupComboBox1};
        for (QWidget* proximo : ordem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), proximo);
        }
        // Enter on "Confirmar" moved on instead of confirming.
        QVERIFY(janela.isVisible());
        QVERIFY(!janela.resultado());
        // Escape from a field rejects the dialog.
        QTest::keyClick(janela.edtSenha, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.result(), int(QDialog::Rejected));
    }

    // codigo is the employee code expected in the output argument and auditoria the count of rows
    // written to operacaoadm; only the built-in administrator -1 leaves an audit row.
    void outcomes_data() {
        QTest::addColumn<bool>("naoExibirInativos");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<bool>("liberado");
        QTest::addColumn<QString>("alerta");
        QTest::addColumn<long long>("codigo");
        QTest::addColumn<long long>("auditoria");
        QTest::newRow("administrator 5") << true << "BEATRIZ"
                                         << "b123" << true << true << "" << 5LL << 0LL;
        QTest::newRow("wrong password")
            << true << "BEATRIZ"
            << "B123" << true << false << "Senha Incorreta!" << 0LL << 0LL;
        // An empty name selects nothing and is refused with the same alert as a wrong password.
        QTest::newRow("no employee chosen")
            << true << ""
            << "b123" << true << false << "Senha Incorreta!" << 0LL << 0LL;
        // ANA is listed here because inactive employees are shown, and she is refused at
        // confirmation.
        QTest::newRow("inactive chosen")
            << false << "ANA"
            << "a123" << true << false << "Usuário Inativo!" << 0LL << 0LL;
        QTest::newRow("built-in -1") << true << "SUPORTE"
                                     << "s123" << true << true << "" << -1LL << 1LL;
        QTest::newRow("cancelled") << true << "BEATRIZ"
                                   << "b123" << false << false << "" << 0LL << 0LL;
    }
    void outcomes() {
        QFETCH(bool, naoExibirInativos);
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(bool, confirma);
        QFETCH(bool, liberado);
        QFETCH(QString, alerta);
        QFETCH(long long, codigo);
        QFETCH(long long, auditoria);
        Passagem p;
        test::RoteiroModal roteiro;
        // The alert step is queued only for rows that expect one, after the window's step.
        roteiro.depois(preenche(nome, senha, confirma));
        if (!alerta.isEmpty()) roteiro.depois(anotaAlerta(p));
        LiberacaoAdministrador liberacao(c(), relogio_);
        // 99 starts as a value no row expects, so each outcome, cancel included, must write the
        // code; refusals and cancel write 0.
        long long cod = 99;
        // Runs the window modally while the queued steps act on it and on the alert. "Fechar" is
        // the operation and "RevezezidiDAR" the form, as the audit row shows.
        const bool r = SolicitaLiberacao(liberacao, naoExibirInativos, QStringLiteral("Fechar"),
                                         QStringLiteral("RevezezidiDAR"), cod);
        QVERIFY(!roteiro.travou());
        QVERIFY(roteiro.terminou());
        QCOMPARE(r, liberado);
        QCOMPARE(cod, codigo);
        QCOMPARE(p.alertas, alerta.isEmpty() ? QStringList() : QStringList{alerta});
        // Refusals use an alert of kind TAPressioneESC, closed with Escape.
        if (!alerta.isEmpty()) QCOMPARE(p.tipos.value(0), TTipoAlerta::TAPressioneESC);
        QCOMPARE(conta(QStringLiteral("select count(*) from operacaoadm")), auditoria);
        if (auditoria) {
            // The operation lands in tipooperacao and the form in formulario; codusuario is -1 and
            // the time is the fixed clock's, read back as text.
            const db::Result linha =
                c().executa(QStringLiteral("select formulario, codusuario, dataoperacao::text, "
                                           "tipooperacao from operacaoadm"));
            QCOMPARE(linha.texto(0, 0), QStringLiteral("RevezezidiDAR"));
            QCOMPARE(linha.valor(0, 1).toLongLong(), -1LL);
            QCOMPARE(linha.texto(0, 2), QStringLiteral("2026-12-13 03:04:05"));
            QCOMPARE(linha.texto(0, 3), QStringLiteral("Fechar"));
        }
    }

    void databaseErrorOnConfirmKeepsTheWindowOpen() {
        QStringList tratados;
        // Collects every database error message that reaches the handler, so the check below can
        // verify that none carries the typed password.
        c().defineTratadorErro([&](const db::DbError& e) { tratados << e.mensagem(); });
        Passagem p;
        test::RoteiroModal roteiro;
        roteiro
            .depois([&](QWidget* w) {
                // The table goes away between the list and the check.
                auto* janela = qobject_cast<TFADM*>(w);
                // Waits until the list has loaded, then renames the table, so the list works but
                // the password check fails.
                if (!janela || janela->DBLookupComboBox1->count() == 0) return false;
                c().executaSimples(
                    QStringLiteral("alter table funcionario rename to funcionario_fora"));
                // A distinctive password makes any trace of it in error texts easy to find.
                return preenche(QStringLiteral("BEATRIZ"), QStringLiteral("segredo-b123"), true)(w);
            })
            .depois(anotaErroPadrao(p))
            .depois([&](QWidget* w) {
                // After the error box closes, the table comes back, the typed text is cleared and
                // the right password confirms, so one window passes through both failure and
                // success.
                auto* janela = qobject_cast<TFADM*>(w);
                if (!janela) return false;
                c().executaSimples(
                    QStringLiteral("alter table funcionario_fora rename to funcionario"));
                janela->edtSenha->clear();
                return preenche(QStringLiteral("BEATRIZ"), QStringLiteral("b123"), true)(w);
            });
        LiberacaoAdministrador liberacao(c(), relogio_);
        long long cod = 0;
        const bool r = SolicitaLiberacao(liberacao, true, {}, {}, cod);
        // Clears the handler, whose lambda refers to tratados, before that list goes out of scope.
        c().defineTratadorErro({});
        QVERIFY(!roteiro.travou());
        QVERIFY(roteiro.terminou());
        // Exactly one standard error box, and it names the missing table.
        QCOMPARE(p.errosPadrao.size(), 1);
        QVERIFY2(p.errosPadrao[0].contains(QStringLiteral("funcionario")),
                 qPrintable(p.errosPadrao[0]));
        QVERIFY(r);
        QCOMPARE(cod, 5LL);
        // No handled message or shown box may contain the typed password.
        for (const QString& m : tratados + p.errosPadrao)
            QVERIFY2(!m.contains(QStringLiteral("segredo")), qPrintable(m));
    }

    // Nobody can authorize: the list fails or holds no administrator. Closing
    // the program asks the person and logs it; other operations keep the
    // window with its empty list.
    void noAdministratorAvailable_data() {
        // preparo either breaks the listing by renaming funcionario or leaves no administrator by
        // clearing the flag; fechaMesmoAssim is the answer to the closing question. Only "list
        // fails, close confirmed" authorizes.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<bool>("erroLista");
        QTest::addColumn<bool>("fechaMesmoAssim");
        QTest::addColumn<bool>("liberado");
        QTest::newRow("list fails, close confirmed")
            << "alter table funcionario rename to funcionario_fora"
            << "Fechar" << true << true << true;
        QTest::newRow("none listed, close refused")
            << "update funcionario set administrador = false"
            << "Fechar" << false << false << false;
        QTest::newRow("none listed, other operation")
            << "update funcionario set administrador = false"
            << "" << false << false << false;
        QTest::newRow("list fails, other operation")
            << "alter table funcionario rename to funcionario_fora"
            << "" << true << false << false;
    }
    void noAdministratorAvailable() {
        QFETCH(QString, preparo);
        QFETCH(QString, operacao);
        QFETCH(bool, erroLista);
        QFETCH(bool, fechaMesmoAssim);
        QFETCH(bool, liberado);
        const bool fechar = operacao == QLatin1String("Fechar");
        c().executaSimples(preparo);
        Passagem p;
        test::RoteiroModal roteiro;
        // Steps follow what appears on screen: first the error box from the failed list, then the
        // closing question or, for other operations, the empty window.
        if (erroLista) roteiro.depois(anotaErroPadrao(p));
        if (fechar) {
            roteiro.depois(anotaAlerta(p, fechaMesmoAssim));
        } else {
            // The window stays with nobody to choose; the person cancels.
            roteiro.depois([](QWidget* w) {
                auto* janela = qobject_cast<TFADM*>(w);
                // The cancel step waits until the window reports no administrator and its list is
                // empty.
                if (!janela || !janela->semAdministrador()) return false;
                if (janela->DBLookupComboBox1->count() != 0) return false;
                test::RoteiroModal::pressiona(janela->BitBtn2);
                return true;
            });
        }
        // The log is written in the test folder whose log file init removed.
        LogArquivo log(ProgramPaths(pasta_.path()), relogio_, nullptr);
        LiberacaoAdministrador liberacao(c(), relogio_);
        // 77 must be overwritten with 0 in every row, including the confirmed close.
        long long cod = 77;
        const bool r = SolicitaLiberacao(liberacao, true, operacao, QStringLiteral("RevezezidiDAR"),
                                         cod, nullptr, &log);
        // The table is renamed back before any check, so a failing QCOMPARE cannot leave init
        // without funcionario.
        if (erroLista)
            c().executaSimples(
                QStringLiteral("alter table funcionario_fora rename to funcionario"));
        QVERIFY(!roteiro.travou());
        QVERIFY(roteiro.terminou());
        QCOMPARE(r, liberado);
        QCOMPARE(cod, 0LL);
        QCOMPARE(p.errosPadrao.size(), erroLista ? 1 : 0);
        QFile arquivo(log.caminhos().arquivoLog());
        // A missing log file reads as empty, which is what other operations must leave.
        const QByteArray registrado =
            arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
        if (fechar) {
            QCOMPARE(p.tipos, QList<TTipoAlerta>{TTipoAlerta::TAConfirmaCancela});
            QVERIFY2(p.alertas.value(0).contains(
                         QStringLiteral("Deseja fechar o programa mesmo assim?")),
                     qPrintable(p.alertas.value(0)));
            QVERIFY(registrado.contains("SolicitaLiberacao"));
            // The log names SolicitaLiberacao whenever closing is asked, and records the
            // confirmation only when it is given.
            QCOMPARE(registrado.contains("Fechamento confirmado"), fechaMesmoAssim);
        } else {
            QVERIFY(p.alertas.isEmpty());
            QVERIFY(registrado.isEmpty());
        }
        // None of these paths writes an audit row, even when closing is authorized.
        QCOMPARE(conta(QStringLiteral("select count(*) from operacaoadm")), 0LL);
    }
};

} // namespace qv

QTEST_MAIN(qv::TestTFADM)
#include "test_tfadm.moc"
