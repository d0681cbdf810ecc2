#include "app/gui/TFPrincipal.h"

#include "app/Aplicacao.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/PainelCaixas.h"
#include "platform/FormatoSistema.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

TFPrincipal::TFPrincipal(Aplicacao& aplicacao, GuiUserInterface& ui, bool encerra)
    : aplicacao_(aplicacao), ui_(ui), Encerra(encerra) {
    setWindowTitle(legendaProjeto());
    setFixedSize(713, 425);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* layout = new QVBoxLayout(this);
    painel_ = new PainelCaixas(aplicacao_.dm1().QListaCaixa, this);
    layout->addWidget(painel_);
    auto* faixa = new QWidget(this);
    faixa->setStyleSheet(QStringLiteral("background: white;"));
    auto* layoutFaixa = new QVBoxLayout(faixa);
    lbStatus_ = new QLabel(faixa);
    pbPrincipal_ = new QProgressBar(faixa);
    pbPrincipal_->setTextVisible(false);
    layoutFaixa->addWidget(lbStatus_);
    layoutFaixa->addWidget(pbPrincipal_);
    layout->addWidget(faixa);
    layout->addStretch();
    ui_.ligaJanela(this, lbStatus_, pbPrincipal_);
    aplicacao_.dm1().QListaCaixa.defineAoMudar([this] { painel_->atualiza(); });
}

void TFPrincipal::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (iniciada_) return;
    iniciada_ = true;
    QTimer::singleShot(0, this, [this] { Inicia(); });
}

bool TFPrincipal::Inicia() {
    if (Encerra) {
        QApplication::quit();
        return false;
    }
    // An error that ended the sequence has been shown; the window stays open
    // with its first caption.
    if (aplicacao_.atualizaBancos().interrompido) return false;
    setWindowTitle(legendaProjeto() + QStringLiteral(" - Início: ") +
                   FormatoSistema::formataDataHora(QDateTime::currentDateTime()));
    return true;
}

} // namespace qv
