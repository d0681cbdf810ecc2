/*
 * Downloads one package in two requests that share one request setup. A HEAD's status and
 * announced length decide, before any byte is written, whether to go on, and then a GET's body is
 * written to a fixed file name in the download folder as it arrives. recebeDados writes each chunk
 * and reports the speed, and termina writes the rest, closes the file and raises the end event.
 * Any reason set in motivoFalha_ makes that end a failure and deletes the file.
 */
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
    // Started on first call and shared by every instance; the milliseconds are cut to 32 bits and
    // wrap after about 49.7 days, which calculaVelocidade allows for.
    static const QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<quint32>(inicio.elapsed());
}

int limitaInt(qint64 valor) {
    // The events take an int, so an announced 3,000,000,000 bytes becomes 2147483647, while -1 (no
    // length) passes unchanged.
    return static_cast<int>(std::clamp<qint64>(valor, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

} // namespace

std::optional<qint64> calculaVelocidade(qint64 bytes, quint32 inicio, quint32 agora) {
    // Start 4294967000 and now 704 give an unsigned difference of 1000 ms, so 512000 bytes give
    // 512000 bytes per second.
    const quint32 decorrido = agora - inicio; // wraps like the tick count does
    if (decorrido == 0) return std::nullopt;
    return bytes * 1000 / decorrido;
}

TCDownload::TCDownload(QObject* owner)
    : QObject(owner), tls_(QSslConfiguration::defaultConfiguration()), relogio_(relogioMonotono) {}

TCDownload::~TCDownload() {
    if (QNetworkReply* resposta = resposta_.data()) {
        // Disconnected first, so the finished signal that abort brings does not run termina on an
        // object being destroyed.
        resposta->disconnect(this);
        resposta->abort();
    }
}

void TCDownload::defineConfiguracaoTls(const QSslConfiguration& tls, int tempoLimiteMs) {
    tls_ = tls;
    tempoLimiteMs_ = tempoLimiteMs;
}

void TCDownload::defineLimites(qint64 limiteBytes, EspacoLivre livre) {
    limiteBytes_ = limiteBytes;
    espacoLivre_ = std::move(livre);
}

void TCDownload::Baixar(const QString& url) {
    // A call while a transfer runs is answered at once with a failure event; the reason is cleared
    // only for a call that goes on.
    if (emAndamento()) return falha();
    motivoFalha_.clear();
    if (!prepara(url)) falha();
}

void TCDownload::recusaTamanho(qint64 bytes) {
    motivoFalha_ = QStringLiteral("O pacote %1 tem %2 bytes ou mais; o limite é %3.")
                       .arg(nomeArquivo_)
                       .arg(bytes)
                       .arg(limiteBytes_);
}

bool TCDownload::prepara(const QString& url) {
    // An address ending in "/a/b.zip" gives "b.zip"; an address without '/' gives itself whole.
    nomeArquivo_ = url.mid(url.lastIndexOf(u'/') + 1);
    QString pasta = pastaPrograma_;
    if (!pastaDownload_.trimmed().isEmpty()) pasta = QDir(pasta).filePath(pastaDownload_);
    if (!QDir().mkpath(pasta)) return false;
    arquivoLocal_ = QDir(pasta).filePath(QString::fromLatin1(kNomeArquivoLocal));
    if (QFile::exists(arquivoLocal_) && !QFile::remove(arquivoLocal_)) return false;

    const QNetworkRequest requisicao = montaRequisicao(QUrl(url), tls_, tempoLimiteMs_);
    {
        std::unique_ptr<QNetworkReply> cabecalho(cliente_.head(requisicao));
        if (esperaResposta(*cabecalho, tempoLimiteMs_) == FimEspera::PrazoEsgotado) {
            motivoFalha_ = QStringLiteral("O servidor de %1 não respondeu em %2 ms.")
                               .arg(nomeArquivo_)
                               .arg(tempoLimiteMs_);
            return false;
        }
        // Any HTTP answer will do; only a request that got none fails here.
        if (statusHttp(*cabecalho) == 0) return false;
        const QVariant tamanho = cabecalho->header(QNetworkRequest::ContentLengthHeader);
        // This is -1 when no length is announced; the space check then asks for 0 bytes, and the
        // start event receives -1.
        const qint64 total = tamanho.isValid() ? tamanho.toLongLong() : -1;
        // Refused before a byte is written: too big, or no room for it.
        if (anunciaMaisQue(*cabecalho, limiteBytes_)) {
            recusaTamanho(total);
            return false;
        }
        motivoFalha_ = faltaEspaco(std::max<qint64>(total, 0), pasta, espacoLivre_);
        if (!motivoFalha_.isEmpty()) return false;
        if (OnIniciaDownload) OnIniciaDownload(nomeArquivo_, limitaInt(total));
    }

    arquivo_ = std::make_unique<QFile>(arquivoLocal_);
    if (!arquivo_->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    recebidos_ = 0;
    cancelado_ = false;
    erroGravacao_ = false;
    inicio_ = relogio_();
    resposta_ = cliente_.get(requisicao);
    connect(resposta_.data(), &QNetworkReply::metaDataChanged, this, [this] {
        // The GET's own length may differ from what the HEAD said.
        if (QNetworkReply* resposta = resposta_.data();
            resposta && anunciaMaisQue(*resposta, limiteBytes_)) {
            recusaTamanho(resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            resposta->abort();
        }
    });
    connect(resposta_.data(), &QNetworkReply::readyRead, this, &TCDownload::recebeDados);
    connect(resposta_.data(), &QNetworkReply::finished, this, &TCDownload::termina);
    return true;
}

void TCDownload::falha() {
    arquivo_.reset();
    if (OnTerminarDownload) OnTerminarDownload(false, false, QString());
}

void TCDownload::recebeDados() {
    QNetworkReply* resposta = resposta_.data();
    if (!resposta || !arquivo_) return;
    const QByteArray bloco = resposta->readAll();
    // Checked before writing, so the file never holds more than the limit: with a limit of 1000
    // and 900 bytes received, a chunk of 200 makes 1100 and aborts, and the finished that follows
    // reaches termina with the reason set.
    if (limiteBytes_ >= 0 && recebidos_ + bloco.size() > limiteBytes_) {
        // A server that announced less, or nothing, still stops at the limit.
        recusaTamanho(recebidos_ + bloco.size());
        resposta->abort();
        return;
    }
    if (arquivo_->write(bloco) != bloco.size()) {
        // A file that cannot take the data ends the transfer as a failure
        // rather than leaving a short file reported as complete.
        erroGravacao_ = true;
        resposta->abort(); // finishes the reply: nothing below may run
        return;
    }
    recebidos_ += bloco.size();
    const std::optional<qint64> velocidade = calculaVelocidade(recebidos_, inicio_, relogio_());
    if (velocidade && OnRecebeDados)
        OnRecebeDados(nomeArquivo_, limitaInt(*velocidade / 1024), recebidos_);
}

void TCDownload::termina() {
    QNetworkReply* resposta = resposta_.data();
    if (!resposta) return;
    // Bytes left in the reply are read only while nothing has failed; if they pass the limit they
    // are not written, and the reason is set.
    if (!erroGravacao_ && motivoFalha_.isEmpty() && resposta->bytesAvailable() > 0) {
        const QByteArray resto = resposta->readAll();
        if (limiteBytes_ >= 0 && recebidos_ + resto.size() > limiteBytes_)
            recusaTamanho(recebidos_ + resto.size());
        else
            erroGravacao_ = arquivo_->write(resto) != resto.size();
        recebidos_ += resto.size();
    }
    // Cleared before the end event, so emAndamento is false there and a new Baixar from the
    // handler is not refused; deleteLater leaves the reply readable for the rest of this function.
    resposta_.clear();
    resposta->deleteLater();

    const bool gravou = !erroGravacao_ && arquivo_->flush();
    arquivo_->close();
    // A package cut at the size limit is no package: its bytes go.
    if (!motivoFalha_.isEmpty()) arquivo_->remove();
    arquivo_.reset();

    const bool cancelado = cancelado_;
    const bool sucesso = !cancelado && gravou && motivoFalha_.isEmpty() &&
                         resposta->error() == QNetworkReply::NoError &&
                         statusHttp(*resposta) == 200;
    if (OnTerminarDownload)
        OnTerminarDownload(cancelado, sucesso, sucesso ? arquivoLocal_ : QString());
}

void TCDownload::Stop() {
    if (QNetworkReply* resposta = resposta_.data()) {
        // Set before abort, so termina, reached through the reply's finished signal, reports the
        // end as cancelled.
        cancelado_ = true;
        resposta->abort();
    }
}

} // namespace qv
