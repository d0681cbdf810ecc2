/*
 * Drives the openssl command-line tool inside a temporary folder. cria() makes a self-signed EC
 * authority (ca.key, ca.pem) valid for two days. servidor() writes an extension file, makes a key
 * and a request, signs the request with that authority, and loads the key and certificate into a
 * QSslConfiguration. The folder is held by a shared_ptr, so every copy of a CertificadosTeste uses
 * the same files.
 */
#include "support/CertificadosTeste.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>

namespace qv::test {

namespace {

// Output and errors are merged. Success needs the tool to finish within 60 s with a normal exit
// and code 0; if the tool cannot start, waitForFinished returns false as well.
bool openssl(const QString& pasta, const QStringList& argumentos) {
    QProcess processo;
    processo.setWorkingDirectory(pasta);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("openssl"), argumentos);
    return processo.waitForFinished(60000) && processo.exitStatus() == QProcess::NormalExit &&
           processo.exitCode() == 0;
}

// A new P-256 key; -nodes leaves it unencrypted, so QSslKey can load it without a passphrase.
const QStringList kChaveEc{
    QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

std::optional<CertificadosTeste> CertificadosTeste::cria() {
    // Without openssl on the PATH, no authority is made.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) return std::nullopt;
    auto pasta = std::make_shared<QTemporaryDir>();
    if (!pasta->isValid()) return std::nullopt;
    if (!openssl(pasta->path(),
                 QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kChaveEc +
                     QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                 QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                 QStringLiteral("-days"), QStringLiteral("2"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=CA de teste"),
                                 QStringLiteral("-addext"),
                                 QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                 QStringLiteral("-addext"),
                                 QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}))
        return std::nullopt;
    return CertificadosTeste(std::move(pasta));
}

std::optional<QSslConfiguration> CertificadosTeste::servidor(const QString& nome) {
    // The counter is incremented before use, so the first call writes servidor1.ext, .key, .csr
    // and .pem and the second uses servidor2.
    const QString base = QStringLiteral("servidor%1").arg(++emitidos_);
    const QString extensoes = pasta_->filePath(base + QStringLiteral(".ext"));
    QFile ext(extensoes);
    if (!ext.open(QIODevice::WriteOnly)) return std::nullopt;
    // nome goes into subjectAltName as given, so it must carry its own "IP:" or "DNS:" prefix.
    ext.write("subjectAltName=" + nome.toLatin1() + "\nextendedKeyUsage=serverAuth\n");
    ext.close();

    // The first run makes the key and request; the second signs the request with the authority.
    // -CAcreateserial creates the serial file on the first signing.
    if (!openssl(pasta_->path(),
                 QStringList{QStringLiteral("req")} + kChaveEc +
                     QStringList{QStringLiteral("-keyout"), base + QStringLiteral(".key"),
                                 QStringLiteral("-out"), base + QStringLiteral(".csr"),
                                 QStringLiteral("-subj"),
                                 QStringLiteral("/CN=servidor de teste")}) ||
        !openssl(pasta_->path(),
                 {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                  base + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                  QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                  QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                  QStringLiteral("-extfile"), extensoes, QStringLiteral("-out"),
                  base + QStringLiteral(".pem")}))
        return std::nullopt;

    QFile chave(pasta_->filePath(base + QStringLiteral(".key")));
    if (!chave.open(QIODevice::ReadOnly)) return std::nullopt;
    // The key file is read as an EC key in PEM form.
    const QSslKey chavePrivada(&chave, QSsl::Ec, QSsl::Pem);
    const QList<QSslCertificate> certificados =
        QSslCertificate::fromPath(pasta_->filePath(base + QStringLiteral(".pem")));
    // A missing key or certificate gives no configuration.
    if (chavePrivada.isNull() || certificados.isEmpty()) return std::nullopt;
    QSslConfiguration configuracao = QSslConfiguration::defaultConfiguration();
    // The signed certificate is the first one in the .pem file.
    configuracao.setLocalCertificate(certificados.front());
    configuracao.setPrivateKey(chavePrivada);
    configuracao.setPeerVerifyMode(QSslSocket::VerifyNone); // the client is not asked for one
    return configuracao;
}

} // namespace qv::test
