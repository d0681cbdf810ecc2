#pragma once

#include <QString>
#include <QUrl>

namespace qv {

struct ConfiguracaoAtualizacao;

// The package address comes from an unauthenticated answer and names code
// that will run: it must be HTTPS (plain HTTP only when the settings allow it)
// on a host of the allow-list. Gives the reason for refusing it, to be logged;
// empty when it may be downloaded.
QString recusaEnderecoPacote(const QUrl& url, const ConfiguracaoAtualizacao& configuracao);

} // namespace qv
