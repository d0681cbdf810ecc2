#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace qv::test {

// A small HTTP/1.1 server on 127.0.0.1 (never any other address), run by the
// test's own event loop. Each request is answered by `responde` and the
// connection is closed afterwards. With a TLS configuration it speaks HTTPS.
class ServidorHttpTeste : public QObject {
public:
    struct Pedido {
        QByteArray metodo;
        QString caminho;
        QUrlQuery consulta;
        QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
    };
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        QList<QPair<QByteArray, QByteArray>> cabecalhos;
        // The body goes out in this many pieces, intervaloMs apart.
        int pedacos = 1;
        int intervaloMs = 0;
        bool semResposta = false; // the request is read and never answered
        bool semTamanho = false;  // no Content-Length: the body ends when the connection closes
    };

    explicit ServidorHttpTeste(const QSslConfiguration* tls = nullptr);
    ~ServidorHttpTeste() override;

    bool inicia();
    void para();
    quint16 porta() const;
    // "http://127.0.0.1:<porta>" (or https).
    QString endereco() const;

    std::function<Resposta(const Pedido&)> responde;
    std::vector<Pedido> pedidos;

private:
    void novaConexao();
    void le(QTcpSocket* socket);
    void envia(QTcpSocket* socket, const Pedido& pedido, const Resposta& resposta);

    bool tls_;
    std::unique_ptr<QTcpServer> servidor_;
    QMap<QTcpSocket*, QByteArray> buffers_;
};

} // namespace qv::test
