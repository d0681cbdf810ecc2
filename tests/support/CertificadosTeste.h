#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace qv::test {

// A throw-away certificate authority made with the openssl tool for one test,
// and server certificates it signs. Nothing is added to the system's trust.
class CertificadosTeste {
public:
    // Nothing when the openssl tool is missing or fails.
    static std::optional<CertificadosTeste> cria();

    // The authority's certificate (PEM), to be trusted by the client.
    QString arquivoCa() const { return pasta_->filePath(QStringLiteral("ca.pem")); }

    // A server configuration whose certificate names `nome` ("IP:127.0.0.1"
    // or "DNS:outro.exemplo"); nothing when it could not be made.
    std::optional<QSslConfiguration> servidor(const QString& nome);

private:
    explicit CertificadosTeste(std::shared_ptr<QTemporaryDir> pasta) : pasta_(std::move(pasta)) {}
    std::shared_ptr<QTemporaryDir> pasta_;
    int emitidos_ = 0;
};

} // namespace qv::test
