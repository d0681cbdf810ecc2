/*
 * Forwards each call of a worker's interface to the walk's own while holding the shared recursive
 * lock, so calls from several workers reach it one at a time.
 */
#include "visita/InterfaceLadoALado.h"

#include <QMutexLocker>

namespace qv {

void InterfaceLadoALado::MostraStatus(const QString& texto) {
    // Dropped before locking, so a worker's clearing call does not blank the line another worker
    // just wrote.
    if (texto.isEmpty()) return;
    const QMutexLocker trava(&trava_);
    // Terminal number "3" with text "Importando" shows "Caixa 3: Importando".
    ui_.MostraStatus(QStringLiteral("Caixa %1: %2").arg(numerocaixa_, texto));
}

bool InterfaceLadoALado::MostraAlerta(const QString& texto, TTipoAlerta tipo,
                                      const QString& legendaCancelar,
                                      const QString& legendaConfirmar) {
    const QMutexLocker trava(&trava_);
    return ui_.MostraAlerta(texto, tipo, legendaCancelar, legendaConfirmar);
}

bool InterfaceLadoALado::SolicitaLiberacao(const QString& operacao, const QString& formulario) {
    const QMutexLocker trava(&trava_);
    return ui_.SolicitaLiberacao(operacao, formulario);
}

void InterfaceLadoALado::MostraErroPadrao(const QString& mensagem) {
    const QMutexLocker trava(&trava_);
    ui_.MostraErroPadrao(mensagem);
}

bool InterfaceLadoALado::CapturaTela(const QString& caminhoArquivo) {
    const QMutexLocker trava(&trava_);
    return ui_.CapturaTela(caminhoArquivo);
}

} // namespace qv
