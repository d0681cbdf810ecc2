#pragma once

#include <QString>

namespace qv {

// The window that follows a package download, as the core sees it: a
// progress bar and a status text. The GUI implements it with a widget.
class JanelaStatusAtualizacao {
public:
    virtual ~JanelaStatusAtualizacao() = default;

    // Progress bar at 0 with the given maximum (negative: size unknown).
    virtual void iniciaProgresso(int maximo) = 0;
    virtual void defineProgresso(qint64 posicao) = 0;
    virtual void mostraStatus(const QString& texto) = 0;
    // The transfer has ended: the package arrived (true) or not (false, after
    // the failure text).
    virtual void terminaDownload(bool recebido) = 0;
};

} // namespace qv
