#pragma once

#include "selfupdate/JanelaStatusAtualizacao.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

namespace qv {

// The window that follows an update package download: a caption, a picture,
// a progress bar and the status text drawn over the bar. Created hidden; the
// program keeps it current and does not show it.
class TFStatusAtualizacaoAPI : public QWidget, public JanelaStatusAtualizacao {
public:
    explicit TFStatusAtualizacaoAPI(QWidget* parent = nullptr);

    // For the self-update, which creates the window on first need.
    static std::unique_ptr<JanelaStatusAtualizacao> cria();

    void iniciaProgresso(int maximo) override;
    void defineProgresso(qint64 posicao) override;
    void mostraStatus(const QString& texto) override;

    QLabel* Label1;
    QLabel* Imagem;
    QProgressBar* ProgressBar1;
    QLabel* LbStatus;
};

} // namespace qv
