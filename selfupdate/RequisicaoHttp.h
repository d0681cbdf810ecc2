#pragma once

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkReply;

namespace qv {

// A request of the self-update: the trusted authorities given, no cached
// answer, and a redirect is an answer like any other (not followed), so a
// request never reaches a host that was not checked.
QNetworkRequest montaRequisicao(const QUrl& url, const QSslConfiguration& tls, int tempoLimiteMs);

// Runs a local event loop until the reply has finished; input events wait,
// as the window does not answer during the update check.
void esperaResposta(QNetworkReply& resposta);

// The HTTP status of a finished reply; 0 when there was none.
int statusHttp(const QNetworkReply& resposta);

} // namespace qv
