#include "selfupdate/RequisicaoHttp.h"

#include <QEventLoop>
#include <QNetworkReply>

namespace qv {

QNetworkRequest montaRequisicao(const QUrl& url, const QSslConfiguration& tls, int tempoLimiteMs)
{
    QNetworkRequest requisicao(url);
    requisicao.setSslConfiguration(tls);
    requisicao.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::ManualRedirectPolicy);
    requisicao.setRawHeader("Cache-Control", "no-cache");
    requisicao.setTransferTimeout(tempoLimiteMs);
    return requisicao;
}

void esperaResposta(QNetworkReply& resposta)
{
    if (resposta.isFinished())
        return;
    QEventLoop laco;
    QObject::connect(&resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::ExcludeUserInputEvents);
}

int statusHttp(const QNetworkReply& resposta)
{
    return resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace qv
