/*
 * Gives the reason a package address is refused, or an empty string when it may be downloaded.
 */
#include "selfupdate/EnderecoPacote.h"

#include "selfupdate/ConfiguracaoAtualizacao.h"

namespace qv {

QString recusaEnderecoPacote(const QUrl& url, const ConfiguracaoAtualizacao& configuracao) {
    const QString esquema = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty())
        return QStringLiteral("Pacote de atualização recusado: endereço inválido.");
    // https always passes; http passes only when pacoteHttp is set, and any other scheme is
    // refused.
    if (esquema != QLatin1String("https") &&
        !(esquema == QLatin1String("http") && configuracao.pacoteHttp))
        return QStringLiteral("Pacote de atualização recusado: o endereço não é HTTPS (%1).")
            .arg(esquema);
    // Hosts are compared exactly after lower-casing, so a subdomain of an allowed host does not
    // match.
    if (!configuracao.hostsPermitidos().contains(host))
        return QStringLiteral("Pacote de atualização recusado: o servidor %1 não está entre os "
                              "servidores permitidos.")
            .arg(host);
    return {};
}

} // namespace qv
