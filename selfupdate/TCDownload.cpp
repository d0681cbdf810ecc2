#include "selfupdate/TCDownload.h"

#include "selfupdate/RequisicaoHttp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkReply>

#include <algorithm>
#include <limits>

namespace qv {

namespace {

quint32 relogioMonotono() {
    static const QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<quint32>(inicio.elapsed());
}

int limitaInt(qint64 valor) {
    return static_cast<int>(std::clamp<qint64>(valor, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

} // namespace

std::optional<qint64> calculaVelocidade(qint64 bytes, quint32 inicio, quint32 agora) {
    const quint32 decorrido = agora - inicio; // wraps like the tick count does
    if (decorrido == 0) return std::nullopt;
    return bytes * 1000 / decorrido;
}

TCDownload::TCDownload(QObject* owner)
    : QObject(owner), tls_(QSslConfiguration::defaultConfiguration()), relogio_(relogioMonotono) {}

TCDownload::~TCDownload() {
    if (QNetworkReply* resposta = FAsyncResult.data()) {
        resposta->disconnect(this);
        resposta->abort();
    }
}

void TCDownload::SetConfiguracaoTls(const QSslConfiguration& tls, int tempoLimiteMs) {
    tls_ = tls;
    tempoLimiteMs_ = tempoLimiteMs;
}

void TCDownload::SetLimites(qint64 limiteBytes, EspacoLivre livre) {
    limiteBytes_ = limiteBytes;
    espacoLivre_ = std::move(livre);
}

void TCDownload::Baixar(const QString& url) {
    if (emAndamento()) return falha();
    motivoFalha_.clear();
    if (!prepara(url)) falha();
}

void TCDownload::recusaTamanho(qint64 bytes) {
    motivoFalha_ = QStringLiteral("O pacote %1 tem %2 bytes ou mais; o limite é %3.")
                       .arg(FNomeArquivo)
                       .arg(bytes)
                       .arg(limiteBytes_);
}

bool TCDownload::prepara(const QString& url) {
    FNomeArquivo = url.mid(url.lastIndexOf(u'/') + 1);
    QString pasta = pastaPrograma_;
    if (!FPastaDownload.trimmed().isEmpty()) pasta = QDir(pasta).filePath(FPastaDownload);
    if (!QDir().mkpath(pasta)) return false;
    LFileName = QDir(pasta).filePath(QString::fromLatin1(kNomeArquivoLocal));
    if (QFile::exists(LFileName) && !QFile::remove(LFileName)) return false;

    const QNetworkRequest requisicao = montaRequisicao(QUrl(url), tls_, tempoLimiteMs_);
    {
        std::unique_ptr<QNetworkReply> cabecalho(FClient.head(requisicao));
        if (esperaResposta(*cabecalho, tempoLimiteMs_) == FimEspera::PrazoEsgotado) {
            motivoFalha_ = QStringLiteral("O servidor de %1 não respondeu em %2 ms.")
                               .arg(FNomeArquivo)
                               .arg(tempoLimiteMs_);
            return false;
        }
        // Any HTTP answer will do; only a request that got none fails here.
        if (statusHttp(*cabecalho) == 0) return false;
        const QVariant tamanho = cabecalho->header(QNetworkRequest::ContentLengthHeader);
        const qint64 total = tamanho.isValid() ? tamanho.toLongLong() : -1;
        // Refused before a byte is written: too big, or no room for it.
        if (anunciaMaisQue(*cabecalho, limiteBytes_)) {
            recusaTamanho(total);
            return false;
        }
        motivoFalha_ = faltaEspaco(std::max<qint64>(total, 0), pasta, espacoLivre_);
        if (!motivoFalha_.isEmpty()) return false;
        if (OnIniciaDownload) OnIniciaDownload(FNomeArquivo, limitaInt(total));
    }

    FDownloadStream = std::make_unique<QFile>(LFileName);
    if (!FDownloadStream->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    recebidos_ = 0;
    cancelado_ = false;
    erroGravacao_ = false;
    FGlobalStart = relogio_();
    FAsyncResult = FClient.get(requisicao);
    connect(FAsyncResult.data(), &QNetworkReply::metaDataChanged, this, [this] {
        // The GET's own length may differ from what the HEAD said.
        if (QNetworkReply* resposta = FAsyncResult.data();
            resposta && anunciaMaisQue(*resposta, limiteBytes_)) {
            recusaTamanho(resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            resposta->abort();
        }
    });
    connect(FAsyncResult.data(), &QNetworkReply::readyRead, this, &TCDownload::recebeDados);
    connect(FAsyncResult.data(), &QNetworkReply::finished, this, &TCDownload::termina);
    return true;
}

void TCDownload::falha() {
    FDownloadStream.reset();
    if (OnTerminarDownload) OnTerminarDownload(false, false, QString());
}

void TCDownload::recebeDados() {
    QNetworkReply* resposta = FAsyncResult.data();
    if (!resposta || !FDownloadStream) return;
    const QByteArray bloco = resposta->readAll();
    if (limiteBytes_ >= 0 && recebidos_ + bloco.size() > limiteBytes_) {
        // A server that announced less, or nothing, still stops at the limit.
        recusaTamanho(recebidos_ + bloco.size());
        resposta->abort();
        return;
    }
    if (FDownloadStream->write(bloco) != bloco.size()) {
        // A file that cannot take the data ends the transfer as a failure
        // rather than leaving a short file reported as complete.
        erroGravacao_ = true;
        resposta->abort(); // finishes the reply: nothing below may run
        return;
    }
    recebidos_ += bloco.size();
    const std::optional<qint64> velocidade =
        calculaVelocidade(recebidos_, FGlobalStart, relogio_());
    if (velocidade && OnRecebeDados)
        OnRecebeDados(FNomeArquivo, limitaInt(*velocidade / 1024), recebidos_);
}

void TCDownload::termina() {
    QNetworkReply* resposta = FAsyncResult.data();
    if (!resposta) return;
    if (!erroGravacao_ && motivoFalha_.isEmpty() && resposta->bytesAvailable() > 0) {
        const QByteArray resto = resposta->readAll();
        if (limiteBytes_ >= 0 && recebidos_ + resto.size() > limiteBytes_)
            recusaTamanho(recebidos_ + resto.size());
        else
            erroGravacao_ = FDownloadStream->write(resto) != resto.size();
        recebidos_ += resto.size();
    }
    FAsyncResult.clear();
    resposta->deleteLater();

    const bool gravou = !erroGravacao_ && FDownloadStream->flush();
    FDownloadStream->close();
    // A package cut at the size limit is no package: its bytes go.
    if (!motivoFalha_.isEmpty()) FDownloadStream->remove();
    FDownloadStream.reset();

    const bool cancelado = cancelado_;
    const bool sucesso = !cancelado && gravou && motivoFalha_.isEmpty() &&
                         resposta->error() == QNetworkReply::NoError &&
                         statusHttp(*resposta) == 200;
    if (OnTerminarDownload) OnTerminarDownload(cancelado, sucesso, sucesso ? LFileName : QString());
}

void TCDownload::Stop() {
    if (QNetworkReply* resposta = FAsyncResult.data()) {
        cancelado_ = true;
        resposta->abort();
    }
}

} // namespace qv
