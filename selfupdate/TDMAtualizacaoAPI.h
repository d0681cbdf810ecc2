#pragma once

#include "selfupdate/TCDownload.h"

#include <QString>

#include <functional>

namespace qv {

class JanelaStatusAtualizacao;

// Holds the package downloader and passes its events to the status window and,
// once a package has arrived, to the installation.
class TDMAtualizacaoAPI {
public:
    using InstalaPacote = std::function<void(const QString& arquivo)>;
    // Told why a download was refused or cut (size, disk, time), when it can say.
    using Recusa = std::function<void(const QString& motivo)>;

    // janela may be null (it could not be created): the download still runs
    // and a package still gets installed.
    TDMAtualizacaoAPI(JanelaStatusAtualizacao* janela, InstalaPacote instala, Recusa recusa = {});

    TCDownload CDownload1;

    void CDownload1IniciaDownload(const QString& NomeArquivo, int TamanhoTotal);
    void CDownload1RecebeDados(const QString& NomeArquivo, int Velocidade, qint64 Progresso);
    void CDownload1TerminarDownload(bool Cancelado, bool Sucesso, const QString& ArquivoBaixado);

private:
    JanelaStatusAtualizacao* janela_;
    InstalaPacote instala_;
    Recusa recusa_;
};

} // namespace qv
