#include "app/gui/PainelCaixas.h"

#include "platform/FormatoSistema.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {
QString dataHora(const QDateTime& momento) {
    return momento.isValid() ? FormatoSistema::formataDataHora(momento) : QString();
}

const QString kEstiloPainel = QStringLiteral(
    "background: %1; color: black; padding-left: 6px; border-bottom: 1px solid #d0d0d0;");

// Failed: light red; only late: light amber.
QString fundo(const MarcaCaixa* marca) {
    if (!marca) return QStringLiteral("white");
    return marca->falhou ? QStringLiteral("#ffd0d0") : QStringLiteral("#ffe8b0");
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
        painel->setStyleSheet(kEstiloPainel.arg(fundo(nullptr)));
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

void PainelCaixas::marca(std::map<long long, MarcaCaixa> marcas) {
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
    const size_t linha = primeiro_ + size_t(painel);
    if (painel < 0 || linha >= lista_.registros.size()) return std::nullopt;
    const auto it = marcas_.find(lista_.registros[linha].codcaixa);
    if (it == marcas_.end()) return std::nullopt;
    return it->second;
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
            paineis_[i]->setStyleSheet(kEstiloPainel.arg(fundo(nullptr)));
            continue;
        }
        const TRegistroCaixa& r = registros[linha];
        const auto marca = marcas_.find(r.codcaixa);
        const MarcaCaixa* m = marca == marcas_.end() ? nullptr : &marca->second;
        paineis_[i]->setStyleSheet(kEstiloPainel.arg(fundo(m)));
        const QString aviso = m ? QStringLiteral("<br><span style=\"color:#900000\">%1</span>")
                                      .arg(m->texto.toHtmlEscaped())
                                : QString();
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
        plano.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
        plano.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        t << plano.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }
    return t;
}

} // namespace qv
