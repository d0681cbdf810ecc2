/*
 * Hands the update code status windows that can be called from the cycles' thread. Each
 * Encaminhador turns every call into a lambda queued to this object's thread. There janela()
 * builds the one real window on first use and the call runs on it. The calling thread never
 * touches a widget and never waits.
 */
#include "app/gui/StatusAtualizacaoNaJanela.h"

#include "dialogs/TFStatusAtualizacaoAPI.h"
#include "selfupdate/JanelaStatusAtualizacao.h"

#include <functional>

namespace qv {

namespace {

// Widgets live on the window's thread only: each report goes there queued.
class Encaminhador : public JanelaStatusAtualizacao {
public:
    explicit Encaminhador(StatusAtualizacaoNaJanela& destino) : destino_(destino) {}

    void iniciaProgresso(int maximo) override {
        // Arguments are captured by value, so the queued call keeps its own copy after the caller
        // returns.
        envia([maximo](JanelaStatusAtualizacao& j) { j.iniciaProgresso(maximo); });
    }
    void defineProgresso(qint64 posicao) override {
        envia([posicao](JanelaStatusAtualizacao& j) { j.defineProgresso(posicao); });
    }
    void mostraStatus(const QString& texto) override {
        envia([texto](JanelaStatusAtualizacao& j) { j.mostraStatus(texto); });
    }
    void terminaDownload(bool recebido) override {
        envia([recebido](JanelaStatusAtualizacao& j) { j.terminaDownload(recebido); });
    }

private:
    void envia(std::function<void(JanelaStatusAtualizacao&)> acao) {
        StatusAtualizacaoNaJanela* destino = &destino_;
        // With destino as context, Qt runs the lambda in destino's thread event loop. Being
        // queued, the call returns at once. A call still pending when destino is destroyed is
        // dropped by Qt.
        QMetaObject::invokeMethod(
            destino, [destino, acao = std::move(acao)] { acao(destino->janela()); },
            Qt::QueuedConnection);
    }

    StatusAtualizacaoNaJanela& destino_;
};

} // namespace

StatusAtualizacaoNaJanela::StatusAtualizacaoNaJanela(QObject* pai) : QObject(pai) {}

StatusAtualizacaoNaJanela::~StatusAtualizacaoNaJanela() = default;

AutoAtualizacao::FabricaJanela StatusAtualizacaoNaJanela::fabrica() {
    return [this]() -> std::unique_ptr<JanelaStatusAtualizacao> {
        // Each call makes a new forwarder, and all of them feed the same window through janela().
        return std::make_unique<Encaminhador>(*this);
    };
}

TFStatusAtualizacaoAPI& StatusAtualizacaoNaJanela::janela() {
    if (!janela_) janela_ = std::make_unique<TFStatusAtualizacaoAPI>();
    return *janela_;
}

} // namespace qv
