#include "app/gui/PainelCaixas.h"

#include "platform/FormatoSistema.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qv {

namespace {
QString dataHora(const QDateTime& momento) {
    return momento.isValid() ? FormatoSistema::formataDataHora(momento) : QString();
}

QString rotulo(const char* cor, const QString& texto) {
    const QString estilo =
        cor ? QStringLiteral(" style=\"color:%1\"").arg(QLatin1String(cor)) : QString();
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
        painel->setStyleSheet(QStringLiteral("background: white; color: black; padding-left: 6px; "
                                             "border-bottom: 1px solid #d0d0d0;"));
        layout->addWidget(painel);
        paineis_ << painel;
    }
    setEnabled(false);
    atualiza();
}

void PainelCaixas::mostra(ListaCaixasTela lista) {
    lista_ = std::move(lista);
    atualiza();
}

long long PainelCaixas::codcaixaEm(const QPoint& ponto) const {
    if (ponto.x() < 0 || ponto.x() >= width() || ponto.y() < 0) return 0;
    const size_t linha = primeiro_ + size_t(ponto.y() / kAlturaPainel);
    if (ponto.y() >= kPaineisVisiveis * kAlturaPainel || linha >= lista_.registros.size()) return 0;
    return lista_.registros[linha].codcaixa;
}

void PainelCaixas::atualiza() {
    const auto& registros = lista_.registros;
    const size_t atual = lista_.posicao;
    // Scroll just enough to keep the current row visible.
    if (atual < primeiro_) primeiro_ = atual;
    if (atual >= primeiro_ + kPaineisVisiveis && atual < registros.size())
        primeiro_ = atual - kPaineisVisiveis + 1;
    if (primeiro_ > registros.size()) primeiro_ = 0;
    for (int i = 0; i < kPaineisVisiveis; ++i) {
        const size_t linha = primeiro_ + size_t(i);
        if (linha >= registros.size()) {
            paineis_[i]->clear();
            continue;
        }
        const TRegistroCaixa& r = registros[linha];
        paineis_[i]->setText(
            rotulo("blue", QStringLiteral("Nº Caixa : ")) + r.numerocaixa.toHtmlEscaped() +
            QStringLiteral("&nbsp;&nbsp;") + rotulo("teal", QStringLiteral("IP:")) +
            r.ip.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;") +
            rotulo("red", QStringLiteral("Última Exportação:")) + dataHora(r.datahoraexportacao) +
            QStringLiteral("&nbsp;&nbsp;") + rotulo(nullptr, QStringLiteral("Última Importação:")) +
            dataHora(r.datahoraimportacao));
    }
}

QStringList PainelCaixas::textos() const {
    QStringList t;
    for (const QLabel* p : paineis_) {
        QString plano = p->text();
        plano.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        t << plano.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }
    return t;
}

} // namespace qv
