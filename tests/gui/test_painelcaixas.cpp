// The terminal grid while several terminals are worked on side by side: it
// keeps them all in view without jumping, and sets their panels apart.
#include "app/gui/MarcasCaixas.h"
#include "app/gui/PainelCaixas.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

#include <algorithm>

namespace qv {

// One update of the list as the cycles hand it over, and the first row the
// grid should show after it.
struct Passo {
    // posicao is the cursor row used when nothing is in progress. emCurso lists the rows being
    // worked on side by side. primeiro is the row the grid's top panel must show after this
    // update.
    int posicao = 0;
    QList<int> emCurso;
    int primeiro = 0;
};

} // namespace qv

// Registers Passo with the meta-type system so QList<Passo> can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(qv::Passo)

namespace qv {

namespace {

// More rows than the grid shows at once, so scrolling actually happens.
constexpr int kLinhas = 12;

// Row i gets codcaixa 100 + i, so codcaixa 103 is row 3; primeiraLinha and the marks on 104 and
// 102 rely on this numbering.
ListaCaixasTela lista(int linhas, const Passo& passo) {
    ListaCaixasTela l;
    for (int i = 0; i < linhas; ++i) {
        TRegistroCaixa r;
        r.codcaixa = 100 + i;
        r.numerocaixa = QString::number(i);
        r.ip = QStringLiteral("127.0.0.9");
        l.registros.push_back(r);
    }
    // Rows in progress are passed on unchecked, even past the list's end (40 in one case), so the
    // grid itself has to ignore them.
    l.posicao = size_t(passo.posicao);
    for (int p : passo.emCurso)
        l.emCurso.push_back(size_t(p));
    // As the terminal list does: the cursor sits on the lowest row in progress.
    if (!passo.emCurso.isEmpty())
        l.posicao = size_t(*std::min_element(passo.emCurso.begin(), passo.emCurso.end()));
    return l;
}

Passo um(int posicao, int primeiro) {
    return Passo{posicao, {}, primeiro};
}
Passo lado(QList<int> emCurso, int primeiro) {
    return Passo{0, std::move(emCurso), primeiro};
}

// Reads the terminal drawn at the top-left pixel, which is the first visible panel, and turns its
// codcaixa back into a row index.
int primeiraLinha(const PainelCaixas& painel) {
    return int(painel.codcaixaEm(QPoint(1, 1)) - 100);
}

// Samples the vertical middle of panel `painel` at column x. Column 1 falls on the left margin,
// and 650 falls on the background of a 700-wide grid.
QColor corEm(const QImage& imagem, int painel, int x) {
    return imagem.pixelColor(x, painel * PainelCaixas::kAlturaPainel +
                                    PainelCaixas::kAlturaPainel / 2);
}

} // namespace

class TestPainelCaixas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // In "trabalhadores avancam sem saltar", rows {7,4,5,6} span 4..7, and the smallest scroll
    // that keeps 7 in view puts row 2 on top. The later spans 5..8, 7..10 and 8..11 give 3, 5 and
    // 6. When the span is too tall, as with {0,9}, the lowest-numbered row goes on top instead.
    void rolagem_data() {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QList<Passo>>("passos");

        QTest::newRow("um a um segue a posicao")
            << kLinhas << QList<Passo>{um(0, 0), um(5, 0), um(6, 1), um(11, 6), um(2, 2)};
        QTest::newRow("cabem: rola so o necessario")
            << kLinhas << QList<Passo>{lado({3, 4, 5, 6}, 1)};
        QTest::newRow("trabalhadores avancam sem saltar")
            << kLinhas
            << QList<Passo>{lado({3, 4, 5, 6}, 1), lado({7, 4, 5, 6}, 2), lado({7, 8, 5, 6}, 3),
                            lado({7, 8, 9, 10}, 5), lado({11, 8, 9, 10}, 6)};
        QTest::newRow("ja visiveis nao rola")
            << kLinhas << QList<Passo>{lado({3, 4, 5, 6}, 1), lado({2, 3}, 1), lado({6, 1}, 1)};
        QTest::newRow("novo ciclo volta ao topo")
            << kLinhas << QList<Passo>{lado({7, 8, 9, 10}, 5), lado({0, 1, 2, 3}, 0)};
        QTest::newRow("nao cabem: o mais baixo no topo")
            << kLinhas
            << QList<Passo>{lado({0, 9}, 0), lado({7, 8, 9, 10}, 5), lado({11, 4}, 4),
                            lado({9, 2}, 2)};
        QTest::newRow("de volta a um a um")
            << kLinhas << QList<Passo>{lado({7, 8, 9, 10}, 5), um(11, 6)};
        QTest::newRow("linha alem da lista ignorada") << kLinhas << QList<Passo>{lado({10, 40}, 5)};
        // A walk side by side ends with the cursor past the last row, as one
        // by one: the last rows stay in view.
        QTest::newRow("fim da rodada lado a lado")
            << kLinhas << QList<Passo>{lado({0, 1, 2, 3}, 0), lado({8, 9}, 4), um(kLinhas, 6)};
        QTest::newRow("lista curta") << 4 << QList<Passo>{lado({0, 3}, 0), lado({2, 3}, 0)};
    }

    // One grid is reused across all the steps because each scroll depends on where the previous
    // step left it. Its height fits exactly the visible panels.
    void rolagem() {
        QFETCH(int, linhas);
        QFETCH(QList<Passo>, passos);
        PainelCaixas painel;
        painel.resize(700, PainelCaixas::kPaineisVisiveis * PainelCaixas::kAlturaPainel);
        for (int i = 0; i < passos.size(); ++i) {
            painel.mostra(lista(linhas, passos[i]));
            QVERIFY2(primeiraLinha(painel) == passos[i].primeiro,
                     qPrintable(QStringLiteral("passo %1: primeira linha %2, esperada %3")
                                    .arg(i)
                                    .arg(primeiraLinha(painel))
                                    .arg(passos[i].primeiro)));
        }
    }

    // Rows 1..6 visible, 3..6 in progress; row 4 failed and row 2 is late.
    void paineisEmCursoSeDistinguem() {
        // Marks are keyed by codcaixa: 104 is row 4, which is panel 3 once row 1 is on top, and
        // 102 is row 2, which is panel 1.
        PainelCaixas painel;
        painel.resize(700, PainelCaixas::kPaineisVisiveis * PainelCaixas::kAlturaPainel);
        painel.marca({{104, MarcaCaixa{true, false, QStringLiteral("falhou")}},
                      {102, MarcaCaixa{false, true, QStringLiteral("atrasado")}}});
        painel.mostra(lista(kLinhas, lado({3, 4, 5, 6}, 1)));
        QCOMPARE(primeiraLinha(painel), 1);
        const QImage imagem = painel.grab().toImage();

        const QColor branco(Qt::white);
        const QColor vermelho(0xff, 0xd0, 0xd0);
        const QColor ambar(0xff, 0xe8, 0xb0);
        // The in-progress margin colour is taken from panel 2 (row 3) and the in-progress
        // background from panel 4 (row 5). The remaining panels are compared against these two.
        const QColor barra = corEm(imagem, 2, 1);
        const QColor fundoEmCurso = corEm(imagem, 4, 650);
        struct Esperado {
            bool emCurso;
            QColor fundo;
        };
        // Panel 3 is in progress but failed, and it stays red. Panel 1 is late but not in
        // progress, and it stays amber. Row 1 is plain white.
        const Esperado esperados[PainelCaixas::kPaineisVisiveis] = {
            {false, branco},  {false, ambar},       {true, fundoEmCurso},
            {true, vermelho}, {true, fundoEmCurso}, {true, fundoEmCurso}};
        QVERIFY(fundoEmCurso != branco);
        QVERIFY(barra != fundoEmCurso && barra != vermelho && barra != branco);
        for (int i = 0; i < PainelCaixas::kPaineisVisiveis; ++i) {
            const QString onde = QStringLiteral("painel %1").arg(i);
            QVERIFY2(painel.emCursoNoPainel(i) == esperados[i].emCurso, qPrintable(onde));
            QVERIFY2(corEm(imagem, i, 650) == esperados[i].fundo,
                     qPrintable(onde + QStringLiteral(": fundo ") + corEm(imagem, i, 650).name()));
            QVERIFY2((corEm(imagem, i, 1) == barra) == esperados[i].emCurso,
                     qPrintable(onde + QStringLiteral(": margem ") + corEm(imagem, i, 1).name()));
        }
        // The mark stays what it was, and so does the panel's text.
        QVERIFY(painel.marcaNoPainel(3)->falhou);
        QVERIFY(painel.marcaNoPainel(1)->atrasado);
        // Indices outside the visible panels answer false instead of failing.
        QVERIFY(!painel.emCursoNoPainel(-1) && !painel.emCursoNoPainel(6));
        // A grid walked one by one with the same top row must give the same texts, so being in
        // progress changes only colours, never text.
        PainelCaixas umAUm;
        umAUm.marca({{104, MarcaCaixa{true, false, QStringLiteral("falhou")}},
                     {102, MarcaCaixa{false, true, QStringLiteral("atrasado")}}});
        umAUm.mostra(lista(kLinhas, um(6, 1)));
        QCOMPARE(primeiraLinha(umAUm), 1);
        QCOMPARE(painel.textos(), umAUm.textos());

        // The walk over, no panel stays set apart.
        painel.mostra(lista(kLinhas, um(6, 1)));
        const QImage depois = painel.grab().toImage();
        for (int i = 0; i < PainelCaixas::kPaineisVisiveis; ++i) {
            QVERIFY(!painel.emCursoNoPainel(i));
            QVERIFY(corEm(depois, i, 1) != barra);
        }
        QCOMPARE(corEm(depois, 4, 650), branco);
    }
};

} // namespace qv

QTEST_MAIN(qv::TestPainelCaixas)
#include "test_painelcaixas.moc"
