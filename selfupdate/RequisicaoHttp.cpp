/*
 * Builds the self-update's requests and waits on their replies synchronously: montaRequisicao
 * gives each request its TLS configuration, manual redirects and stall timeout, and esperaResposta
 * runs a local event loop over a reply under a whole deadline and a size limit, checked against
 * the announced length through anunciaMaisQue.
 */
#include "selfupdate/RequisicaoHttp.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace qv {

QNetworkRequest montaRequisicao(const QUrl& url, const QSslConfiguration& tls, int tempoLimiteMs) {
    QNetworkRequest requisicao(url);
    requisicao.setSslConfiguration(tls);
    requisicao.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::ManualRedirectPolicy);
    requisicao.setRawHeader("Cache-Control", "no-cache");
    requisicao.setTransferTimeout(tempoLimiteMs);
    return requisicao;
}

// A negative limit or a missing Content-Length header gives false; with a limit of 1000, an
// announced 1001 gives true and an announced 1000 false.
bool anunciaMaisQue(const QNetworkReply& resposta, qint64 limiteBytes) {
    const QVariant tamanho = resposta.header(QNetworkRequest::ContentLengthHeader);
    return limiteBytes >= 0 && tamanho.isValid() && tamanho.toLongLong() > limiteBytes;
}

FimEspera esperaResposta(QNetworkReply& resposta, int prazoMs, qint64 limiteBytes) {
    // Qt's transfer timeout restarts with every byte: alone it lets a reply
    // that trickles in hold the start-up for ever.
    FimEspera fim = FimEspera::Concluida;
    // Records only the first reason, and only while the reply still runs, so a reply that finished
    // by itself stays Concluida; abort ends the reply, and its finished quits the loop.
    const auto encerra = [&resposta, &fim](FimEspera motivo) {
        if (resposta.isFinished()) return;
        fim = motivo;
        resposta.abort();
    };
    const auto confereTamanho = [&](qint64 recebidos) {
        if (limiteBytes >= 0 && (recebidos > limiteBytes || anunciaMaisQue(resposta, limiteBytes)))
            encerra(FimEspera::RespostaGrande);
    };
    // Bytes already buffered, or a reply already over, are handled before any loop runs, because a
    // finished signal emitted earlier would never quit the loop.
    confereTamanho(resposta.bytesAvailable());
    if (resposta.isFinished()) return fim;

    QEventLoop laco;
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, &laco, [&] { encerra(FimEspera::PrazoEsgotado); });
    QObject::connect(&resposta, &QNetworkReply::metaDataChanged, &laco, [&] { confereTamanho(0); });
    QObject::connect(&resposta, &QNetworkReply::downloadProgress, &laco,
                     [&](qint64 recebidos, qint64) { confereTamanho(recebidos); });
    QObject::connect(&resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    prazo.start(prazoMs);
    if (!resposta.isFinished()) laco.exec(QEventLoop::ExcludeUserInputEvents);
    // The last bytes may come with the end, without a progress of their own.
    if (fim == FimEspera::Concluida && limiteBytes >= 0 && resposta.bytesAvailable() > limiteBytes)
        fim = FimEspera::RespostaGrande;
    return fim;
}

int statusHttp(const QNetworkReply& resposta) {
    return resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace qv
