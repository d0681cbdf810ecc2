/*
 * Turns the update settings into a ConfiguracaoAtualizacao and derives from it the hosts a package
 * may come from and the TLS settings for connections.
 */
#include "selfupdate/ConfiguracaoAtualizacao.h"

#include "connections/ArquivoIni.h"
#include "connections/Configuracoes.h"

#include <QSslCertificate>
#include <QUrl>

namespace qv {

QStringList ConfiguracaoAtualizacao::hostsPermitidos() const {
    QStringList hosts;
    for (const QString& host : hostsPacote) {
        const QString limpo = host.trimmed().toLower();
        if (!limpo.isEmpty()) hosts.append(limpo);
    }
    if (hosts.isEmpty()) {
        const QString servico = QUrl(endereco.trimmed()).host().toLower();
        if (!servico.isEmpty()) hosts.append(servico);
    }
    return hosts;
}

QSslConfiguration ConfiguracaoAtualizacao::configuracaoTls() const {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!certificadoCa.isEmpty())
        tls.addCaCertificates(QSslCertificate::fromPath(certificadoCa, QSsl::Pem));
    return tls;
}

namespace {

// A whole number above 0 times `unidade`; anything else keeps the default.
qint64 lePositivo(const ArquivoIni& ini, Ajuste ajuste, qint64 unidade) {
    try {
        const int valor = converteInteiro(lerAjuste(ini, ajuste));
        // The int times qint64 product is computed in 64 bits: a package limit of 100 gives 100 ×
        // 1048576 = 104857600 bytes without int overflow.
        if (valor > 0) return valor * unidade;
    } catch (const ErroInteiroInvalido&) {
    }
    // Zero, negatives and unreadable text fall back to the setting's default times the same unit.
    return converteInteiro(QString::fromLatin1(definicao(ajuste).padrao)) * unidade;
}

} // namespace

ConfiguracaoAtualizacao lerConfiguracaoAtualizacao(const ArquivoIni& ini) {
    ConfiguracaoAtualizacao c;
    c.endereco = lerAjuste(ini, Ajuste::AtualizacaoEndereco);
    c.usuario = lerAjuste(ini, Ajuste::AtualizacaoUsuario);
    c.token = lerAjuste(ini, Ajuste::AtualizacaoToken);
    c.hostsPacote = lerAjuste(ini, Ajuste::AtualizacaoHostsPacote).split(u',', Qt::SkipEmptyParts);
    c.certificadoCa = lerAjuste(ini, Ajuste::AtualizacaoCertificadoCa);
    // Only the exact text SIM turns it on; "sim" leaves it off.
    c.pacoteHttp = lerAjuste(ini, Ajuste::AtualizacaoPacoteHttp) == QLatin1String("SIM");
    c.tempoLimiteMs = static_cast<int>(lePositivo(ini, Ajuste::AtualizacaoPrazo, 1));
    c.limiteRespostaBytes = lePositivo(ini, Ajuste::AtualizacaoLimiteResposta, 1024);
    c.limitePacoteBytes = lePositivo(ini, Ajuste::AtualizacaoLimitePacote, 1024 * 1024);
    return c;
}

} // namespace qv
