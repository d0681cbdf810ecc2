#pragma once

#include "selfupdate/JanelaStatusAtualizacao.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace qv {

// The window that follows an update package download: a caption, a picture,
// a progress bar and the status text drawn over the bar. Created hidden; it
// shows itself when the download reports and goes away when it ends (after a
// failure, once the person has had time to read why). Window's thread only.
class TFStatusAtualizacaoAPI : public QWidget, public JanelaStatusAtualizacao {
public:
    // How long the failure text stays on the screen.
    static constexpr int kEsperaAposFalhaMs = 10000;

    explicit TFStatusAtualizacaoAPI(QWidget* parent = nullptr);

    void iniciaProgresso(int maximo) override;
    void defineProgresso(qint64 posicao) override;
    void mostraStatus(const QString& texto) override;
    void terminaDownload(bool recebido) override;

    QLabel* Label1;
    QLabel* Imagem;
    QProgressBar* ProgressBar1;
    QLabel* LbStatus;
};

} // namespace qv
