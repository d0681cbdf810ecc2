/*
 * Builds a read-only window for one terminal and keeps it current from the shared cycle record.
 * The constructor lays out six value labels and two tables, then starts a one-second timer that
 * calls atualiza. atualiza reads the terminal's entry from EstadoCaixas and hands it to preenche.
 * When there is no entry, it hands over an empty one carrying only the code. preenche rewrites the
 * title, every label and both tables in full on each tick. mostraSituacaoCaixa finds an open
 * window among the parent's children by its object name, so one terminal gets one window per
 * parent.
 */
#include "dialogs/TFSituacaoCaixa.h"

#include "connections/EstadoCaixas.h"
#include "platform/FormatoSistema.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// A time never recorded reads "nenhuma ainda" rather than blank, so a terminal with no completed
// cycle can be told apart from one whose time failed to show.
QString momento(const std::optional<QDateTime>& quando) {
    return quando ? FormatoSistema::formataDataHora(*quando) : QStringLiteral("nenhuma ainda");
}

// The text is "<date> - tabela <t>", then a line break and the message. The table part is dropped
// when the name is empty, so a failed step shows only the date and message.
QString erro(const std::optional<ErroCaixa>& e) {
    if (!e) return QStringLiteral("nenhum");
    QString t = FormatoSistema::formataDataHora(e->quando);
    if (!e->tabela.isEmpty()) t += QStringLiteral(" - tabela ") + e->tabela;
    return t + QStringLiteral("\n") + e->mensagem;
}

// Word wrap keeps long server messages from widening the form beyond the window.
QLabel* valor(QWidget* pai) {
    auto* l = new QLabel(pai);
    // Messages come from servers and may hold anything: shown as they are,
    // and selectable so that support can copy them.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Starts with no rows, since preenche sets the row count on every tick. Only the last column
// stretches, which for tbFalhas gives the message the spare width.
QTableWidget* tabela(const QStringList& titulos, QWidget* pai) {
    auto* t = new QTableWidget(0, int(titulos.size()), pai);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The table must already have a row at linha, because setItem does not add rows. Values fill
// columns from 0, one item each.
void preencheLinha(QTableWidget* t, int linha, const QStringList& valores) {
    for (int c = 0; c < valores.size(); ++c)
        t->setItem(linha, c, new QTableWidgetItem(valores[c]));
}

// Terminal code 7 gives "situacaoCaixa7", and mostraSituacaoCaixa searches for that name to reuse
// an open window.
QString nomeJanela(long long codcaixa) {
    return QStringLiteral("situacaoCaixa%1").arg(codcaixa);
}

} // namespace

TFSituacaoCaixa::TFSituacaoCaixa(const EstadoCaixas& estado, long long codcaixa, QWidget* pai)
    : QDialog(pai), estado_(estado), codcaixa_(codcaixa) {
    setObjectName(nomeJanela(codcaixa));
    lbUltimaExportacao = valor(this);
    lbErroExportacao = valor(this);
    lbUltimaImportacao = valor(this);
    lbErroImportacao = valor(this);
    lbVendasPendentes = valor(this);
    lbAvisoPurga = valor(this);
    // Built by hand rather than with tabela(): here the table-name column stretches, so the count
    // column stays narrow.
    tbPendentes = new QTableWidget(0, 2, this);
    tbPendentes->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Pendentes")});
    tbPendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbPendentes->verticalHeader()->hide();
    tbPendentes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tbFalhas = tabela({QStringLiteral("Item"), QStringLiteral("Falha desde"),
                       QStringLiteral("Tentativas"), QStringLiteral("Mensagem")},
                      this);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Última exportação:"), lbUltimaExportacao);
    campos->addRow(QStringLiteral("Último erro de exportação:"), lbErroExportacao);
    campos->addRow(QStringLiteral("Última importação:"), lbUltimaImportacao);
    campos->addRow(QStringLiteral("Último erro de importação:"), lbErroImportacao);
    campos->addRow(QStringLiteral("Vendas não entregues na última importação:"), lbVendasPendentes);
    campos->addRow(QStringLiteral("Limpeza dos logs:"), lbAvisoPurga);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(
        new QLabel(QStringLiteral("Alterações pendentes por tabela na última exportação:"), this));
    layout->addWidget(tbPendentes);
    layout->addWidget(
        new QLabel(QStringLiteral("Vendas e alterações que continuam falhando:"), this));
    layout->addWidget(tbFalhas);
    resize(560, 560);

    // The timer is parented to the dialog, so it stops with it. Each tick reads estado_ through a
    // reference, so the record must outlive the window.
    relogio_ = new QTimer(this);
    relogio_->setInterval(1000);
    connect(relogio_, &QTimer::timeout, this, [this] { atualiza(); });
    relogio_->start();
    // Fills the window at once, so it does not show empty labels for the first second.
    atualiza();
}

void TFSituacaoCaixa::atualiza() {
    const std::optional<SituacaoCaixa> s = estado_.situacao(codcaixa_);
    // With no entry, every label shows its "nothing yet" text and the title falls back to the
    // code.
    SituacaoCaixa vazia;
    vazia.codcaixa = codcaixa_;
    preenche(s ? *s : vazia);
}

void TFSituacaoCaixa::preenche(const SituacaoCaixa& s) {
    // An empty numerocaixa with codcaixa 12 gives the title "Situação do Caixa 12".
    const QString numero = s.numerocaixa.isEmpty() ? QString::number(s.codcaixa) : s.numerocaixa;
    setWindowTitle(QStringLiteral("Situação do Caixa %1").arg(numero));
    lbUltimaExportacao->setText(momento(s.ultimaExportacao));
    lbErroExportacao->setText(erro(s.ultimoErroExportacao));
    lbUltimaImportacao->setText(momento(s.ultimaImportacao));
    lbErroImportacao->setText(erro(s.ultimoErroImportacao));
    // Zero is shown as "0". Only an absent value means no import has happened yet.
    lbVendasPendentes->setText(s.vendasPendentes ? QString::number(*s.vendasPendentes)
                                                 : QStringLiteral("nenhuma importação ainda"));
    lbAvisoPurga->setText(s.avisoPurga.isEmpty() ? QStringLiteral("nenhum aviso") : s.avisoPurga);
    // The row count follows the list on each tick, so failures that went through disappear from
    // the table.
    tbFalhas->setRowCount(int(s.falhas.size()));
    for (int i = 0; i < int(s.falhas.size()); ++i) {
        const FalhaItem& f = s.falhas[size_t(i)];
        // Table "venda" with code 42 reads "venda 42". simplified() turns line breaks into spaces,
        // so each message stays on one row.
        preencheLinha(tbFalhas, i,
                      {QStringLiteral("%1 %2").arg(f.tabela).arg(f.codigo),
                       FormatoSistema::formataDataHora(f.primeira), QString::number(f.tentativas),
                       f.mensagem.simplified()});
    }
    tbPendentes->setRowCount(int(s.pendentesPorTabela.size()));
    // The row index is counted apart from the loop, because the pairs are walked by iterator
    // rather than by position.
    int linha = 0;
    for (const auto& [tabela, quantidade] : s.pendentesPorTabela) {
        tbPendentes->setItem(linha, 0, new QTableWidgetItem(tabela));
        auto* q = new QTableWidgetItem(QString::number(quantidade));
        q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tbPendentes->setItem(linha, 1, q);
        ++linha;
    }
}

// Only a parent's direct children are searched, so calls without a parent always open a new
// window. A closed window is deleted, so the next call builds a fresh one. An open window is
// shown, raised and activated.
void mostraSituacaoCaixa(const EstadoCaixas& estado, long long codcaixa, QWidget* pai) {
    TFSituacaoCaixa* janela =
        pai ? pai->findChild<TFSituacaoCaixa*>(nomeJanela(codcaixa), Qt::FindDirectChildrenOnly)
            : nullptr;
    if (!janela) {
        janela = new TFSituacaoCaixa(estado, codcaixa, pai);
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
}

} // namespace qv
