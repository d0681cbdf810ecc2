#include "app/gui/ControleCiclos.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace qv {

ControleCiclos::ControleCiclos(ProgramPaths caminhos, UserInterface& janela, QObject* pai)
    : QObject(pai), ui_(*this, janela) {
    thread_.setObjectName(QStringLiteral("ciclos"));
    thread_.start();
    // Made on its own thread, so that whatever the core keeps there (the
    // update check's network access) belongs to it. Making it touches no
    // database and asks nothing.
    qRegisterMetaType<ListaCaixasTela>();
    qRegisterMetaType<ResumoInicio>();
    auto* ponte = new QObject;
    ponte->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        ponte,
        [&] {
            trabalhador_ = std::make_unique<TrabalhadorCiclos>(std::move(caminhos), ui_,
                                                               statusAtualizacao_.fabrica());
            ponte->deleteLater();
        },
        Qt::BlockingQueuedConnection);
    connect(trabalhador_.get(), &TrabalhadorCiclos::inicioTerminou, this,
            [this](const ResumoInicio& resumo) {
                // A start-up of its own frees the thread; a try before a cycle does not.
                if (soInicio_) ocupado_ = soInicio_ = false;
                emit inicioTerminou(resumo);
            });
    connect(trabalhador_.get(), &TrabalhadorCiclos::instalacaoAtualizacao, this,
            &ControleCiclos::instalacaoAtualizacao);
    connect(trabalhador_.get(), &TrabalhadorCiclos::cicloTerminou, this,
            [this](bool completo, const QString& erro) {
                ocupado_ = false;
                emit cicloTerminou(completo, erro);
            });
}

ControleCiclos::~ControleCiclos() {
    ui_.abandona();
    interrompe_ = true;
    // Destroyed on its own thread, with the connections it opened there.
    trabalhador_.release()->deleteLater();
    thread_.quit();
    // A step still running may be waiting for an answer from this thread.
    while (!thread_.wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents();
}

bool ControleCiclos::paraEAguarda(int esperaMs) {
    if (!ocupado_) return true;
    interrompe_ = true;
    // A step waiting for an answer from this thread is let go at once.
    ui_.abandona();
    const QDeadlineTimer prazo(esperaMs);
    while (ocupado_ && !prazo.hasExpired()) {
        QEventLoop espera;
        connect(this, &ControleCiclos::cicloTerminou, &espera, &QEventLoop::quit);
        connect(this, &ControleCiclos::inicioTerminou, &espera, &QEventLoop::quit);
        QTimer::singleShot(static_cast<int>(prazo.remainingTime()), &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return !ocupado_;
}

bool ControleCiclos::pede(const std::function<void()>& passo) {
    if (ocupado_) return false;
    ocupado_ = true;
    interrompe_ = false;
    QMetaObject::invokeMethod(trabalhador_.get(), passo, Qt::QueuedConnection);
    return true;
}

bool ControleCiclos::inicia() {
    if (!pede([this] { trabalhador_->inicia(); })) return false;
    soInicio_ = true;
    return true;
}

bool ControleCiclos::pedeCiclo(TipoCiclo tipo) {
    return pede([this, tipo] { trabalhador_->executa(tipo, &interrompe_); });
}

} // namespace qv
