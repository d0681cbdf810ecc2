#pragma once

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkReply;

namespace qv {

// A request of the self-update: the trusted authorities given, no cached
// answer, and a redirect is an answer like any other (not followed), so a
// request never reaches a host that was not checked. A transfer that stalls
// for tempoLimiteMs fails.
QNetworkRequest montaRequisicao(const QUrl& url, const QSslConfiguration& tls, int tempoLimiteMs);

enum class FimEspera {
    Concluida,      // the reply finished by itself (with or without an error)
    PrazoEsgotado,  // aborted: the deadline passed first
    RespostaGrande, // aborted: it announced or brought more than the limit
};

// Runs a local event loop until the reply has finished, for at most prazoMs
// in all, however slowly its bytes arrive; a body announced or received
// beyond limiteBytes (negative: no limit) aborts it at once. Input events
// wait, as the window does not answer during the update check.
FimEspera esperaResposta(QNetworkReply& resposta, int prazoMs, qint64 limiteBytes = -1);

// Whether a reply's announced length (Content-Length) is above the limit.
bool anunciaMaisQue(const QNetworkReply& resposta, qint64 limiteBytes);

// The HTTP status of a finished reply; 0 when there was none.
int statusHttp(const QNetworkReply& resposta);

} // namespace qv
