#pragma once

#include "selfupdate/EspacoDisco.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace qv {

// Bytes per second of a transfer that started at tick `inicio` (milliseconds,
// wrapping at 32 bits); nothing while the clock has not moved since the start.
std::optional<qint64> calculaVelocidade(qint64 bytes, quint32 inicio, quint32 agora);

// Downloads one file in the background into a folder of the program, telling
// its start, its progress and its end. The events run on the thread that owns
// the component, the one that called Baixar.
class TCDownload : public QObject {
    Q_OBJECT
public:
    using TEvendoIniciaDownload = std::function<void(const QString& NomeArquivo, int TamanhoTotal)>;
    using TEvendoRecebeDados =
        std::function<void(const QString& NomeArquivo, int Velocidade, qint64 Progresso)>;
    using TEvendoFinalDownload =
        std::function<void(bool Cancelado, bool Sucesso, const QString& ArquivoBaixado)>;
    using Relogio = std::function<quint32()>; // milliseconds

    // The saved file's name. The name at the end of the address comes from the
    // network: it is only shown, so no address can name a file of the program.
    static constexpr char kNomeArquivoLocal[] = "pacote.zip";

    explicit TCDownload(QObject* owner = nullptr);
    ~TCDownload() override;

    // Asks the size (HEAD), raises OnIniciaDownload and starts the transfer;
    // returns at once. A failure before the transfer runs raises
    // OnTerminarDownload(false, false, "").
    void Baixar(const QString& url);
    // Cancels the running transfer; its end reports Cancelado.
    void Stop();
    bool emAndamento() const { return !resposta_.isNull(); }

    // The program's folder and, inside it, the download folder (empty: the
    // program's folder itself).
    void definePastaPrograma(const QString& pasta) { pastaPrograma_ = pasta; }
    const QString& PastaDownload() const { return pastaDownload_; }
    void definePastaDownload(const QString& pasta) { pastaDownload_ = pasta; }
    void defineConfiguracaoTls(const QSslConfiguration& tls, int tempoLimiteMs);
    // A package above limiteBytes, announced or received, is refused, as is
    // one announced bigger than the download folder's volume can take.
    // livre empty: the volume is asked.
    void defineLimites(qint64 limiteBytes, EspacoLivre livre = {});
    void defineRelogio(Relogio relogio) { relogio_ = std::move(relogio); }

    // The name at the end of the address.
    const QString& nomeArquivo() const { return nomeArquivo_; }
    // Why the last transfer was refused or cut (size, disk, no answer in
    // time), to be logged; empty when it ended by itself.
    const QString& motivoFalha() const { return motivoFalha_; }

    TEvendoIniciaDownload OnIniciaDownload;
    TEvendoRecebeDados OnRecebeDados;
    TEvendoFinalDownload OnTerminarDownload;

private:
    bool prepara(const QString& url);
    void recebeDados();
    void termina();
    void falha();
    void recusaTamanho(qint64 bytes);

    QNetworkAccessManager cliente_;
    QSslConfiguration tls_;
    int tempoLimiteMs_ = 30000;
    qint64 limiteBytes_ = -1;
    EspacoLivre espacoLivre_;
    QString motivoFalha_;
    Relogio relogio_;
    quint32 inicio_ = 0;
    QPointer<QNetworkReply> resposta_;
    std::unique_ptr<QFile> arquivo_;
    QString pastaPrograma_;
    QString pastaDownload_;
    QString nomeArquivo_;
    QString arquivoLocal_;
    qint64 recebidos_ = 0;
    bool cancelado_ = false;
    bool erroGravacao_ = false;
};

} // namespace qv
