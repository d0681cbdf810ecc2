/*
 * Forwards the core's questions to the window's interface. pergunta runs the action directly when
 * already on the context object's thread. Otherwise it queues the action there and blocks the
 * caller until it returns. Once the interface is abandoned, every question returns false without
 * being shown.
 */
#include "app/gui/InterfaceTrabalhador.h"

#include <QThread>

namespace qv {

InterfaceTrabalhador::InterfaceTrabalhador(QObject& contexto, UserInterface& janela)
    : contexto_(contexto), janela_(janela) {}

bool InterfaceTrabalhador::pergunta(const std::function<bool(UserInterface&)>& acao) {
    if (abandonada_) return false;
    // On the context's own thread a blocking queued call would wait on itself, so the action runs
    // directly.
    if (QThread::currentThread() == contexto_.thread()) return acao(janela_);
    bool resposta = false;
    QMetaObject::invokeMethod(
        &contexto_, [&] { return abandonada_ ? false : acao(janela_); },
        Qt::BlockingQueuedConnection, &resposta);
    return resposta;
}

bool InterfaceTrabalhador::MostraAlerta(const QString& texto, TTipoAlerta tipo,
                                        const QString& legendaCancelar,
                                        const QString& legendaConfirmar) {
    return pergunta([&](UserInterface& ui) {
        return ui.MostraAlerta(texto, tipo, legendaCancelar, legendaConfirmar);
    });
}

bool InterfaceTrabalhador::SolicitaLiberacao(const QString& operacao, const QString& formulario) {
    return pergunta([&](UserInterface& ui) { return ui.SolicitaLiberacao(operacao, formulario); });
}

void InterfaceTrabalhador::MostraErroPadrao(const QString& mensagem) {
    // The error box has no answer; true only satisfies pergunta's bool signature.
    pergunta([&](UserInterface& ui) {
        ui.MostraErroPadrao(mensagem);
        return true;
    });
}

bool InterfaceTrabalhador::CapturaTela(const QString& caminhoArquivo) {
    // Only the window's thread may read the screen.
    return pergunta([&](UserInterface& ui) { return ui.CapturaTela(caminhoArquivo); });
}

} // namespace qv
