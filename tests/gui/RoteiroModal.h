#pragma once

// Answers modal windows from inside their own event loop: each step waits
// until the window it expects is the active modal one, acts on it, and the
// next step takes over. A window that no step expects is closed after a few
// seconds so that a wrong path fails the test instead of hanging it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace qv::test {

class RoteiroModal {
public:
    // Returns false while the window is not the one (or not ready).
    using Passo = std::function<bool(QWidget*)>;

    RoteiroModal() {
        relogio_.setInterval(5);
        QObject::connect(&relogio_, &QTimer::timeout, [this] { tique(); });
        relogio_.start();
        desde_.start();
    }

    RoteiroModal& depois(Passo passo) {
        passos_.push_back(std::move(passo));
        return *this;
    }
    // A step for a window of one type.
    template <typename Janela> RoteiroModal& em(std::function<void(Janela*)> acao) {
        return depois([acao](QWidget* w) {
            auto* j = qobject_cast<Janela*>(w);
            if (!j || !j->isVisible()) return false;
            acao(j);
            return true;
        });
    }

    // A step runs inside this helper's timer, which cannot fire again until
    // the step returns: a press that opens another modal window is queued,
    // so that the helper is free to answer that window too.
    static void pressiona(QAbstractButton* botao) {
        QTimer::singleShot(0, botao, [botao] { botao->click(); });
    }

    bool terminou() const { return passos_.empty(); }
    bool travou() const { return travou_; }

private:
    void tique() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (!passos_.empty() && passos_.front()(w)) {
            passos_.pop_front();
            desde_.restart();
            return;
        }
        if (desde_.elapsed() > 5000) {
            travou_ = true;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
            desde_.restart();
        }
    }

    QTimer relogio_;
    QElapsedTimer desde_;
    std::deque<Passo> passos_;
    bool travou_ = false;
};

} // namespace qv::test
