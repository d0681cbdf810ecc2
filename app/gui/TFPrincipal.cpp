/*
 * Shows the cycles' progress and decides when a new cycle may start or the window may close. Three
 * timers drive it: Timer_ starts the automatic cycle each period, or retries start-up every minute
 * until a period is known. tmTempo_ ticks the countdown every second, and tmMarcas_ refreshes the
 * marks. showEvent starts the controller once, aoInicioTerminar arms the automatic mode, and each
 * cycle end re-arms Timer_. The flags armado_, aguardandoFechar_, sessaoTerminando_ and
 * instalandoAtualizacao_ together gate buttons, timers and the close.
 */
#include "app/gui/TFPrincipal.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/PainelCaixas.h"
#include "dialogs/TFSituacaoCaixa.h"
#include "platform/FormatoSistema.h"
#include "ui/UserInterface.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

TFPrincipal::TFPrincipal(ControleCiclos& controle, UserInterface& ui)
    : controle_(controle), ui_(ui) {
    setWindowTitle(legendaProjeto());
    // Height: the grid takes 6 × 44 = 264 and the commands 87, leaving 74 for the status strip.
    setFixedSize(713, 425);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    montaFundo();
    montaComandos();
    // Repeating, but aoTimer stops it on each tick, and rearmaTimer starts it again when wanted.
    Timer_.setSingleShot(false);
    tmTempo_.setInterval(1000);
    connect(&Timer_, &QTimer::timeout, this, &TFPrincipal::aoTimer);
    connect(&tmTempo_, &QTimer::timeout, this, &TFPrincipal::aoTempo);

    InterfaceTrabalhador& trabalho = controle_.interfaceTrabalhador();
    // The worker's signals arrive with this window as context, so the lambdas run on the window's
    // thread.
    connect(&trabalho, &InterfaceTrabalhador::status, this, [this](const QString& texto) {
        // While closing, the line says what the window waits for.
        if (!aguardandoFechar_) lbStatus_->setText(texto);
    });
    connect(&trabalho, &InterfaceTrabalhador::progressoIniciado, this, [this](int maximo) {
        pbPrincipal_->setMaximum(maximo);
        pbPrincipal_->setValue(0);
    });
    connect(&trabalho, &InterfaceTrabalhador::progressoAvancou, this,
            [this] { pbPrincipal_->setValue(pbPrincipal_->value() + 1); });
    connect(&trabalho, &InterfaceTrabalhador::listaCaixas, this,
            [this](const ListaCaixasTela& lista) {
                painel_->mostra(lista);
                // Marks are recomputed at once, so new rows get their colour without waiting for
                // the timer.
                atualizaMarcas();
            });
    // A terminal goes late with nothing happening, and another copy's
    // results arrive with the record's next reading.
    tmMarcas_.setInterval(kIntervaloMarcasMs);
    connect(&tmMarcas_, &QTimer::timeout, this, &TFPrincipal::atualizaMarcas);
    tmMarcas_.start();
    connect(&controle_, &ControleCiclos::inicioTerminou, this, &TFPrincipal::aoInicioTerminar);
    connect(&controle_, &ControleCiclos::cicloTerminou, this, &TFPrincipal::aoCicloTerminar);
    connect(&controle_, &ControleCiclos::instalacaoAtualizacao, this,
            &TFPrincipal::aoInstalarAtualizacao);
    // Centres the window in the screen's available area.
    if (const QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
}

void TFPrincipal::montaFundo() {
    pnFundo_ = new QWidget(this);
    auto* fundo = new QVBoxLayout(pnFundo_);
    fundo->setContentsMargins(0, 0, 0, 0);
    fundo->setSpacing(0);
    painel_ = new PainelCaixas(pnFundo_);
    painel_->setFixedHeight(PainelCaixas::kPaineisVisiveis * PainelCaixas::kAlturaPainel);
    fundo->addWidget(painel_);
    auto* faixa = new QWidget(pnFundo_);
    faixa->setAutoFillBackground(true);
    faixa->setStyleSheet(QStringLiteral("background: white;"));
    auto* layoutFaixa = new QVBoxLayout(faixa);
    lbStatus_ = new QLabel(faixa);
    pbPrincipal_ = new QProgressBar(faixa);
    pbPrincipal_->setTextVisible(false);
    pbPrincipal_->setValue(0);
    layoutFaixa->addWidget(lbStatus_);
    layoutFaixa->addWidget(pbPrincipal_);
    // Stretch 1 gives the strip whatever height the grid leaves.
    fundo->addWidget(faixa, 1);
    // The grid takes no input, so a double-click on it reaches its parent.
    pnFundo_->installEventFilter(this);
    layout()->addWidget(pnFundo_);
}

void TFPrincipal::montaComandos() {
    auto* comandos = new QWidget(this);
    comandos->setFixedHeight(87);
    auto* linha = new QHBoxLayout(comandos);
    auto botao = [comandos](const QString& legenda, QStyle::StandardPixmap figura) {
        auto* b = new QToolButton(comandos);
        b->setText(legenda);
        b->setIcon(comandos->style()->standardIcon(figura));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(90, 70);
        return b;
    };
    btnExportacao_ = botao(QStringLiteral("Exportar "), QStyle::SP_ArrowUp);
    btnImportacao_ = botao(QStringLiteral("Importar"), QStyle::SP_ArrowDown);
    connect(btnExportacao_, &QToolButton::clicked, this, &TFPrincipal::aoExportar);
    connect(btnImportacao_, &QToolButton::clicked, this, &TFPrincipal::aoImportar);
    linha->addWidget(btnExportacao_);
    linha->addWidget(btnImportacao_);
    auto* automatico = new QVBoxLayout;
    lbTempo_ = new QLabel(comandos);
    cbAutomatico_ = new QCheckBox(QStringLiteral("Envio / Recebimento Automático"), comandos);
    cbAutomatico_->setChecked(true);
    connect(cbAutomatico_, &QCheckBox::clicked, this, &TFPrincipal::aoAutomatico);
    automatico->addStretch();
    automatico->addWidget(lbTempo_);
    automatico->addWidget(cbAutomatico_);
    automatico->addStretch();
    linha->addSpacing(12);
    linha->addLayout(automatico);
    linha->addStretch();
    auto* logo = new QLabel(QStringLiteral("Quorvante"), comandos);
    logo->setStyleSheet(QStringLiteral("color: rgb(102, 151, 216); font: bold 20pt;"));
    linha->addWidget(logo);
    layout()->addWidget(comandos);
}

void TFPrincipal::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // showEvent also fires after a hide and show; the controller is started only the first time.
    if (iniciada_) return;
    iniciada_ = true;
    lbTempo_->clear();
    controle_.inicia();
    atualizaBotoes();
}

void TFPrincipal::armaAutomatico(int periodoMs) {
    armado_ = true;
    contagem_.definePeriodo(periodoMs);
    cbAutomatico_->setText(ContagemRegressiva::legendaAutomatico(periodoMs));
    contagem_.reinicia();
    lbTempo_->clear();
    // While a cycle runs, its end re-arms the timers; during a session end, retomaAposFimDeSessao
    // does.
    if (!controle_.ocupado() && !sessaoTerminando_) {
        rearmaTimer();
        if (cbAutomatico_->isChecked()) tmTempo_.start();
    }
    setWindowTitle(legendaProjeto() + QStringLiteral(" - Início: ") +
                   FormatoSistema::formataDataHora(QDateTime::currentDateTime()));
    atualizaBotoes();
}

void TFPrincipal::rearmaTimer() {
    // Example: before arming, a retry every 60000 ms; after arming, the period read from the
    // database.
    const int periodo = armado_ ? contagem_.periodo() : kNovaTentativaMs;
    Timer_.stop();
    // A period of 0 never ticks (a QTimer would tick without pause).
    if (periodo <= 0) return;
    Timer_.setInterval(periodo);
    Timer_.start();
}

void TFPrincipal::atualizaMarcas() {
    // An unarmed window passes a period of 0.
    painel_->marca(marcasCaixas(controle_.estadoCaixas().todas(), QDateTime::currentDateTime(),
                                armado_ ? contagem_.periodo() : 0, limites_));
}

void TFPrincipal::aoInicioTerminar(const ResumoInicio& resumo) {
    limites_ = resumo.limites;
    // A close was waiting; the end of start-up may have freed the controller.
    if (aguardandoFechar_) {
        fechaSeLivre();
        return;
    }
    // The guard on armado_ arms the automatic mode once only.
    if (resumo.pronto && resumo.tempoLido && !armado_) armaAutomatico(resumo.tempoMs);
    // Until then the automatic mode keeps trying the missing steps.
    if (!armado_ && !controle_.ocupado() && !sessaoTerminando_) rearmaTimer();
    atualizaBotoes();
    atualizaMarcas();
}

void TFPrincipal::fechaSeLivre() {
    // Called after a start-up, a cycle or an install ends. The close goes through only when no
    // cycle runs and no install is under way.
    if (controle_.ocupado() || instalandoAtualizacao_) return;
    fechamentoLiberado_ = true;
    close();
}

void TFPrincipal::aoTimer() {
    Timer_.stop();
    if (sessaoTerminando_) return;
    // When unchecked, busy or closing, the timer just waits for another period.
    if (cbAutomatico_->isChecked() && !aguardandoFechar_ && !controle_.ocupado()) {
        lbTempo_->clear();
        tmTempo_.stop();
        lbStatus_->clear();
        cicloAutomatico_ = true;
        iniciaCiclo(TipoCiclo::Sincronismo);
        // Re-armed when the cycle ends, one full period later.
        return;
    }
    rearmaTimer();
}

void TFPrincipal::aoTempo() {
    lbTempo_->setText(contagem_.tique());
}

void TFPrincipal::aoExportar() {
    if (podeIniciarCiclo()) iniciaCiclo(TipoCiclo::Exportacao);
}

void TFPrincipal::aoImportar() {
    if (podeIniciarCiclo()) iniciaCiclo(TipoCiclo::Sincronismo);
}

bool TFPrincipal::podeIniciarCiclo() const {
    // The same three conditions also gate the manual buttons.
    return !controle_.ocupado() && !aguardandoFechar_ && !sessaoTerminando_;
}

void TFPrincipal::suspendePorFimDeSessao() {
    sessaoTerminando_ = true;
    Timer_.stop();
    tmTempo_.stop();
    lbTempo_->clear();
    atualizaBotoes();
}

void TFPrincipal::retomaAposFimDeSessao() {
    if (!sessaoTerminando_) return;
    sessaoTerminando_ = false;
    if (controle_.ocupado()) return; // the cycle's end re-arms
    rearmaTimer();
    if (armado_ && cbAutomatico_->isChecked()) {
        contagem_.reinicia();
        tmTempo_.start();
    }
    atualizaBotoes();
}

void TFPrincipal::iniciaCiclo(TipoCiclo tipo) {
    controle_.pedeCiclo(tipo);
    atualizaBotoes();
}

// The first argument is not used; only the error text matters here.
void TFPrincipal::aoCicloTerminar(bool, const QString& erro) {
    if (aguardandoFechar_) {
        fechaSeLivre();
        return;
    }
    // A cycle that ended early leaves its reason on the line (it is logged too).
    lbStatus_->setText(erro);
    if (sessaoTerminando_) {
        cicloAutomatico_ = false;
        atualizaBotoes();
        return;
    }
    // An automatic cycle left Timer_ stopped, so it restarts here. A manual cycle run while the
    // timer ran keeps the existing schedule.
    if (cicloAutomatico_ || !Timer_.isActive()) rearmaTimer();
    cicloAutomatico_ = false;
    // The countdown restarts only if it was not already counting.
    if (armado_ && cbAutomatico_->isChecked() && !tmTempo_.isActive()) {
        contagem_.reinicia();
        tmTempo_.start();
    }
    atualizaBotoes();
}

void TFPrincipal::aoAutomatico() {
    lbTempo_->clear();
    if (cbAutomatico_->isChecked()) {
        contagem_.reinicia();
        // During a cycle the countdown waits for its end.
        if (armado_ && !controle_.ocupado() && !sessaoTerminando_) tmTempo_.start();
    } else {
        tmTempo_.stop();
    }
    atualizaBotoes();
}

void TFPrincipal::atualizaBotoes() {
    // Before the period is known the buttons stay usable, as after a failed start-up.
    const bool habilita = podeIniciarCiclo() && (!armado_ || !cbAutomatico_->isChecked());
    btnExportacao_->setEnabled(habilita);
    btnImportacao_->setEnabled(habilita);
}

bool TFPrincipal::passaPortoes() {
    // The gates are asked in order; a "no" to any of them skips the rest.
    return ui_.MostraAlerta(QStringLiteral("VOCÊ DESEJA FECHAR ESSE PROGRAMA?"),
                            TTipoAlerta::TASimNao) &&
           ui_.MostraAlerta(
               QStringLiteral(
                   "ATENÇÃO - FECHANDO ESSE PROGRAMA OS CAIXAS NÃO RECEBERÃO ATUALIZAÇÕES DE "
                   "PRODUTOS, DESEJA REALMENTE FECHAR?"),
               TTipoAlerta::TASimNao) &&
           ui_.SolicitaLiberacao(QStringLiteral("Fechar"), QStringLiteral("RevezezidiDAR"));
}

void TFPrincipal::closeEvent(QCloseEvent* evento) {
    // A session end closes without asking, since nobody is there to answer.
    if (fechamentoLiberado_ || sessaoTerminando_) {
        evento->accept();
        return;
    }
    // Rejected unless one of the branches below accepts it.
    evento->ignore();
    // A second close request while one is already waiting does nothing.
    if (aguardandoFechar_ || !passaPortoes()) return;
    if (!controle_.ocupado() && !instalandoAtualizacao_) {
        fechamentoLiberado_ = true;
        evento->accept();
        return;
    }
    // The cycle ends at its next safe point, an install when all its files
    // are in place (cut short it could leave neither version whole); the
    // window closes then.
    aguardandoFechar_ = true;
    // The status text below picks its wording from ocupado(), read after this request.
    controle_.pedeInterrupcao();
    Timer_.stop();
    tmTempo_.stop();
    lbTempo_->clear();
    atualizaBotoes();
    lbStatus_->setText(
        controle_.ocupado()
            ? QStringLiteral("Encerrando: aguardando o fim do ciclo...")
            : QStringLiteral("Encerrando: aguardando o fim da instalação da atualização..."));
}

void TFPrincipal::aoInstalarAtualizacao(bool instalando) {
    instalandoAtualizacao_ = instalando;
    // The end of an install finishes a close that was waiting for it.
    if (!instalando && aguardandoFechar_) fechaSeLivre();
}

void TFPrincipal::mostraSituacao(long long codcaixa) {
    mostraSituacaoCaixa(controle_.estadoCaixas(), codcaixa, this);
}

bool TFPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    // Double-clicks anywhere on the background land here. The point is mapped into the grid's
    // coordinates; outside any row it gives 0 and nothing opens, but the event is still consumed.
    if (objeto == pnFundo_ && evento->type() == QEvent::MouseButtonDblClick) {
        const auto* clique = static_cast<QMouseEvent*>(evento);
        const long long codcaixa =
            painel_->codcaixaEm(painel_->mapFrom(pnFundo_, clique->position().toPoint()));
        if (codcaixa > 0) mostraSituacao(codcaixa);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace qv
