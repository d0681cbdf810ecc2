#include "dialogs/TFStatusAtualizacaoAPI.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace qv {

TFStatusAtualizacaoAPI::TFStatusAtualizacaoAPI(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setFixedSize(593, 226);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(102, 151, 216));
    setPalette(fundo);

    auto* painel = new QFrame(this);
    painel->setAutoFillBackground(true);
    QPalette branco = painel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    painel->setPalette(branco);

    Label1 = new QLabel(QStringLiteral("Aguarde Realizando Atualização do Sistema."), painel);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(27);
    fonte.setBold(true);
    Label1->setFont(fonte);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Imagem = new QLabel(painel);
    Imagem->setFixedSize(229, 171);
    Imagem->setAlignment(Qt::AlignCenter);
    Imagem->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(128, 128));

    ProgressBar1 = new QProgressBar(painel);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumHeight(24);

    // The status text lies inside the bar and fills it, drawn over the progress.
    LbStatus = new QLabel(QStringLiteral("..."), ProgressBar1);
    QFont negrito = LbStatus->font();
    negrito.setBold(true);
    LbStatus->setFont(negrito);
    LbStatus->setAlignment(Qt::AlignCenter);
    auto* sobreBarra = new QVBoxLayout(ProgressBar1);
    sobreBarra->setContentsMargins(0, 0, 0, 0);
    sobreBarra->addWidget(LbStatus);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1, 1);
    topo->addWidget(Imagem);
    auto* conteudo = new QVBoxLayout(painel);
    conteudo->addLayout(topo, 1);
    conteudo->addWidget(ProgressBar1);

    auto* janela = new QVBoxLayout(this);
    janela->setContentsMargins(6, 6, 6, 6);
    janela->addWidget(painel);

    if (const QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
}

void TFStatusAtualizacaoAPI::iniciaProgresso(int maximo) {
    // An unknown size (negative) shows a bar that only says it is busy.
    ProgressBar1->setRange(0, std::max(maximo, 0));
    ProgressBar1->setValue(0);
    show();
}

void TFStatusAtualizacaoAPI::defineProgresso(qint64 posicao) {
    // The bar ignores a value beyond its maximum: a server that sends more
    // than it announced leaves it full.
    const int maximo = ProgressBar1->maximum();
    const qint64 limite = maximo > 0 ? maximo : std::numeric_limits<int>::max();
    ProgressBar1->setValue(static_cast<int>(std::clamp<qint64>(posicao, 0, limite)));
    show();
}

void TFStatusAtualizacaoAPI::mostraStatus(const QString& texto) {
    LbStatus->setText(texto);
    show();
}

void TFStatusAtualizacaoAPI::terminaDownload(bool recebido) {
    // A package that arrived is installed at once; the updater takes over.
    if (recebido)
        hide();
    else
        QTimer::singleShot(kEsperaAposFalhaMs, this, &QWidget::hide);
}

} // namespace qv
