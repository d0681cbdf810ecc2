/*
 * Connects a TCDownload's three events to a status window and to installation: progress goes to
 * the window, and a successful end hands the downloaded file to the install callback.
 */
#include "selfupdate/TDMAtualizacaoAPI.h"

#include "selfupdate/JanelaStatusAtualizacao.h"

namespace qv {

TDMAtualizacaoAPI::TDMAtualizacaoAPI(JanelaStatusAtualizacao* janela, InstalaPacote instala,
                                     Recusa recusa)
    : janela_(janela), instala_(std::move(instala)), recusa_(std::move(recusa)) {
    // Each lambda captures this, so the events reach this object's methods for as long as
    // CDownload1, a member, exists.
    CDownload1.OnIniciaDownload = [this](const QString& nome, int total) {
        CDownload1IniciaDownload(nome, total);
    };
    CDownload1.OnRecebeDados = [this](const QString& nome, int velocidade, qint64 progresso) {
        CDownload1RecebeDados(nome, velocidade, progresso);
    };
    CDownload1.OnTerminarDownload = [this](bool cancelado, bool sucesso, const QString& arquivo) {
        CDownload1TerminarDownload(cancelado, sucesso, arquivo);
    };
}

void TDMAtualizacaoAPI::CDownload1IniciaDownload(const QString&, int TamanhoTotal) {
    if (janela_) janela_->iniciaProgresso(TamanhoTotal);
}

void TDMAtualizacaoAPI::CDownload1RecebeDados(const QString&, int Velocidade, qint64 Progresso) {
    if (!janela_) return;
    janela_->defineProgresso(Progresso);
    janela_->mostraStatus(QStringLiteral("Velocidade: %1 KB/s").arg(Velocidade));
}

void TDMAtualizacaoAPI::CDownload1TerminarDownload(bool Cancelado, bool Sucesso,
                                                   const QString& ArquivoBaixado) {
    if (!Cancelado && Sucesso && !ArquivoBaixado.isEmpty()) {
        if (janela_) janela_->terminaDownload(true);
        if (instala_) instala_(ArquivoBaixado);
        return;
    }
    // A cancel or an HTTP failure leaves the reason empty, so only refusals for size, disk or time
    // reach recusa; the window shows the same failure text in every case, cancel included.
    if (recusa_ && !CDownload1.motivoFalha().isEmpty()) recusa_(CDownload1.motivoFalha());
    if (!janela_) return;
    janela_->mostraStatus(QStringLiteral("Falha ao baixar a atualização."));
    janela_->terminaDownload(false);
}

} // namespace qv
