/*
 * Shows a moving window of six rich-text labels over a copy of the terminal list. mostra and marca
 * replace the list or the marks and call atualiza. atualiza first lets rola move primeiro_, the
 * first visible row, and then restyles and rewrites every label. The lookups by panel index or by
 * point map back to list rows through that same primeiro_, so they match what was last drawn.
 * textos strips the HTML back to plain lines.
 */
#include "app/gui/PainelCaixas.h"

#include "platform/FormatoSistema.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {
QString dataHora(const QDateTime& momento) {
    // An invalid moment, such as a terminal never exported, shows as blank.
    return momento.isValid() ? FormatoSistema::formataDataHora(momento) : QString();
}

const QString kEstiloPainel = QStringLiteral(
    "background: %1; color: black; padding-left: 6px; border-bottom: 1px solid #d0d0d0;");
// A terminal being worked on: a blue bar at the left, the text where it was.
const QString kEstiloEmCurso =
    QStringLiteral("background: %1; color: black; padding-left: 2px; border-left: 4px solid "
                   "#3a78b5; border-bottom: 1px solid #d0d0d0;");

// Failed: light red; only late: light amber; the mark wins over the light
// blue of a terminal in progress, which the bar still shows.
QString fundo(const MarcaCaixa* marca, bool emCurso) {
    // A mark sets the background alone, so a failed terminal in progress is red with the blue bar.
    if (marca) return marca->falhou ? QStringLiteral("#ffd0d0") : QStringLiteral("#ffe8b0");
    return emCurso ? QStringLiteral("#e6f0fa") : QStringLiteral("white");
}

QString estilo(const MarcaCaixa* marca, bool emCurso) {
    // The bar style's 2px padding plus its 4px border equals the plain style's 6px padding, so the
    // text does not shift when a row enters or leaves progress.
    return (emCurso ? kEstiloEmCurso : kEstiloPainel).arg(fundo(marca, emCurso));
}

QString rotulo(const char* cor, const QString& texto) {
    const QString estilo =
        cor ? QStringLiteral(" style=\"color:%1\"").arg(QLatin1String(cor)) : QString();
    // The text is HTML-escaped; with a null colour no style attribute is written.
    return QStringLiteral("<b%1>%2</b>").arg(estilo, texto.toHtmlEscaped());
}
} // namespace

PainelCaixas::PainelCaixas(QWidget* pai) : QWidget(pai) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kPaineisVisiveis; ++i) {
        auto* painel = new QLabel(this);
        painel->setFixedHeight(kAlturaPainel);
        painel->setTextFormat(Qt::RichText);
        painel->setAutoFillBackground(true);
        painel->setStyleSheet(estilo(nullptr, false));
        layout->addWidget(painel);
        paineis_ << painel;
    }
    // Disabled, so the labels take no input.
    setEnabled(false);
    // Fills all six panels blank, because the list is still empty.
    atualiza();
}

void PainelCaixas::mostra(ListaCaixasTela lista) {
    lista_ = std::move(lista);
    atualiza();
}

void PainelCaixas::marca(std::map<long long, MarcaCaixa> marcas) {
    // The periodic refresh usually brings the same marks. Since both maps are sorted by key and
    // have equal size, an element-wise comparison decides, and an unchanged set skips the restyle.
    if (marcas.size() == marcas_.size() &&
        std::equal(marcas.begin(), marcas.end(), marcas_.begin(), [](const auto& a, const auto& b) {
            return a.first == b.first && a.second.falhou == b.second.falhou &&
                   a.second.atrasado == b.second.atrasado && a.second.texto == b.second.texto;
        }))
        return;
    marcas_ = std::move(marcas);
    atualiza();
}

std::optional<MarcaCaixa> PainelCaixas::marcaNoPainel(int painel) const {
    // A negative panel wraps linha, but the check below rejects painel < 0 before linha is used.
    const size_t linha = primeiro_ + size_t(painel);
    if (painel < 0 || linha >= lista_.registros.size()) return std::nullopt;
    const auto it = marcas_.find(lista_.registros[linha].codcaixa);
    if (it == marcas_.end()) return std::nullopt;
    return it->second;
}

bool PainelCaixas::emCursoNoPainel(int painel) const {
    if (painel < 0 || painel >= kPaineisVisiveis) return false;
    const size_t linha = primeiro_ + size_t(painel);
    return linha < lista_.registros.size() &&
           std::find(lista_.emCurso.begin(), lista_.emCurso.end(), linha) != lista_.emCurso.end();
}

long long PainelCaixas::codcaixaEm(const QPoint& ponto) const {
    // Points outside the widget give 0; the bottom edge is checked once the row is known.
    if (ponto.x() < 0 || ponto.x() >= width() || ponto.y() < 0) return 0;
    // Example: with primeiro_ 5, y = 100 falls in panel 100 / 44 = 2, so row 7.
    const size_t linha = primeiro_ + size_t(ponto.y() / kAlturaPainel);
    if (ponto.y() >= kPaineisVisiveis * kAlturaPainel || linha >= lista_.registros.size()) return 0;
    return lista_.registros[linha].codcaixa;
}

// Scroll just enough to keep the current row, or every row in progress,
// visible, so the grid does not jump while the workers move on. Rows in
// progress that cannot all be shown leave the lowest at the top.
void PainelCaixas::rola() {
    const auto& registros = lista_.registros;
    // Past the last row: a walk has ended, and it ended on the last row.
    const size_t atual = lista_.emCurso.empty() && !registros.empty()
                             ? std::min(lista_.posicao, registros.size() - 1)
                             : lista_.posicao;
    size_t menor = atual;
    size_t maior = atual;
    bool algum = false;
    // Rows past the list are skipped. The first valid row replaces atual, so when any row is in
    // progress only those rows set the range.
    for (size_t linha : lista_.emCurso) {
        if (linha >= registros.size()) continue;
        menor = algum ? std::min(menor, linha) : linha;
        maior = algum ? std::max(maior, linha) : linha;
        algum = true;
    }
    // Example: rows 3 and 12 in progress span 9, which is at least 6, so the top becomes 3 and
    // shows rows 3 to 8.
    if (maior - menor >= size_t(kPaineisVisiveis)) {
        primeiro_ = menor;
        return;
    }
    if (menor < primeiro_) primeiro_ = menor;
    // Example: top 0 and maior 8 move the top to 3, showing rows 3 to 8. A maior past the list end
    // does not scroll.
    if (maior >= primeiro_ + kPaineisVisiveis && maior < registros.size())
        primeiro_ = maior - kPaineisVisiveis + 1;
    // A list that shrank below the old top sends the view back to the start.
    if (primeiro_ > registros.size()) primeiro_ = 0;
}

void PainelCaixas::atualiza() {
    const auto& registros = lista_.registros;
    rola();
    for (int i = 0; i < kPaineisVisiveis; ++i) {
        const size_t linha = primeiro_ + size_t(i);
        // Panels past the list's end are cleared to the unmarked, idle style.
        if (linha >= registros.size()) {
            paineis_[i]->clear();
            paineis_[i]->setStyleSheet(estilo(nullptr, false));
            continue;
        }
        const TRegistroCaixa& r = registros[linha];
        const auto marca = marcas_.find(r.codcaixa);
        const MarcaCaixa* m = marca == marcas_.end() ? nullptr : &marca->second;
        // emCursoNoPainel reads the primeiro_ that rola has just set.
        paineis_[i]->setStyleSheet(estilo(m, emCursoNoPainel(i)));
        const QString aviso = m ? QStringLiteral("<br><span style=\"color:#900000\">%1</span>")
                                      .arg(m->texto.toHtmlEscaped())
                                : QString();
        // Every value taken from the record is escaped; the labels use fixed colours.
        paineis_[i]->setText(
            rotulo("blue", QStringLiteral("Nº Caixa : ")) + r.numerocaixa.toHtmlEscaped() +
            QStringLiteral("&nbsp;&nbsp;") + rotulo("teal", QStringLiteral("IP:")) +
            r.ip.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;") +
            rotulo("red", QStringLiteral("Última Exportação:")) + dataHora(r.datahoraexportacao) +
            QStringLiteral("&nbsp;&nbsp;") + rotulo(nullptr, QStringLiteral("Última Importação:")) +
            dataHora(r.datahoraimportacao) + aviso);
    }
}

QStringList PainelCaixas::textos() const {
    QStringList t;
    for (const QLabel* p : paineis_) {
        QString plano = p->text();
        // The break becomes a newline before tags are removed, or the tag pass would drop it.
        plano.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
        plano.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // The &nbsp; entities are replaced after the tag pass, giving single spaces.
        t << plano.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }
    return t;
}

} // namespace qv
