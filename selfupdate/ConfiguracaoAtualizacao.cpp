#include "selfupdate/ConfiguracaoAtualizacao.h"

#include "connections/ArquivoIni.h"
#include "connections/Configuracoes.h"

#include <QSslCertificate>
#include <QUrl>

namespace qv {

QStringList ConfiguracaoAtualizacao::hostsPermitidos() const
{
    QStringList hosts;
    for (const QString& host : hostsPacote) {
        const QString limpo = host.trimmed().toLower();
        if (!limpo.isEmpty())
            hosts.append(limpo);
    }
    if (hosts.isEmpty()) {
        const QString servico = QUrl(endereco.trimmed()).host().toLower();
        if (!servico.isEmpty())
            hosts.append(servico);
    }
    return hosts;
}

QSslConfiguration ConfiguracaoAtualizacao::configuracaoTls() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!certificadoCa.isEmpty())
        tls.addCaCertificates(QSslCertificate::fromPath(certificadoCa, QSsl::Pem));
    return tls;
}

ConfiguracaoAtualizacao lerConfiguracaoAtualizacao(const ArquivoIni& ini)
{
    ConfiguracaoAtualizacao c;
    c.endereco = lerAjuste(ini, Ajuste::AtualizacaoEndereco);
    c.usuario = lerAjuste(ini, Ajuste::AtualizacaoUsuario);
    c.token = lerAjuste(ini, Ajuste::AtualizacaoToken);
    c.hostsPacote = lerAjuste(ini, Ajuste::AtualizacaoHostsPacote).split(u',', Qt::SkipEmptyParts);
    c.certificadoCa = lerAjuste(ini, Ajuste::AtualizacaoCertificadoCa);
    c.pacoteHttp = lerAjuste(ini, Ajuste::AtualizacaoPacoteHttp) == QLatin1String("SIM");
    return c;
}

} // namespace qv
