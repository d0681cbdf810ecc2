/*
 * Serves HTTP on the loopback address inside the Qt event loop. inicia() listens on a port the
 * system picks, and each accepted socket gets a read buffer keyed by the socket. le() waits for
 * the blank line that ends the headers, parses the request line and the headers, records the
 * request and asks `responde` for the answer. envia() writes the status line and headers, then the
 * body in timed pieces, closing the connection after the last piece. A socket's buffer is dropped
 * when it disconnects.
 */
#include "support/ServidorHttpTeste.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace qv::test {

namespace {

// Gives the reason phrase for the status line; any code not listed gets "Status".
QByteArray textoStatus(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// Both server types are held through the QTcpServer base, so the rest of the class works the same
// with or without TLS.
ServidorHttpTeste::ServidorHttpTeste(const QSslConfiguration* tls) : tls_(tls != nullptr) {
    if (tls) {
        auto servidor = std::make_unique<QSslServer>();
        servidor->setSslConfiguration(*tls);
        servidor_ = std::move(servidor);
    } else {
        servidor_ = std::make_unique<QTcpServer>();
    }
    connect(servidor_.get(), &QTcpServer::pendingConnectionAvailable, this,
            &ServidorHttpTeste::novaConexao);
    // This is the answer until a test sets `responde`: status 404, body "nada aqui", one piece, no
    // delay.
    responde = [](const Pedido&) { return Resposta{404, "nada aqui", {}, 1, 0, false}; };
}

ServidorHttpTeste::~ServidorHttpTeste() = default;

bool ServidorHttpTeste::inicia() {
    // Port 0 lets the system pick a free port; after a true return, porta() gives the port chosen.
    return servidor_->listen(QHostAddress::LocalHost, 0);
}

void ServidorHttpTeste::para() {
    servidor_->close();
}

quint16 ServidorHttpTeste::porta() const {
    return servidor_->serverPort();
}

QString ServidorHttpTeste::endereco() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? "https" : "http").arg(porta());
}

void ServidorHttpTeste::novaConexao() {
    // Every pending connection is taken, since one signal can stand for several.
    while (QTcpSocket* socket = servidor_->nextPendingConnection()) {
        // Parenting to this object frees any sockets still open when the server is destroyed.
        socket->setParent(this);
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { le(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void ServidorHttpTeste::le(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // Only the header block is parsed. Bytes after the blank line, such as a request body, are
    // cleared with the buffer and never recorded.
    const qsizetype fim = buffer.indexOf("\r\n\r\n");
    if (fim < 0) return;
    // Lines are split on LF only; the CR at the end of each line is removed by trimmed() below.
    const QList<QByteArray> linhas = buffer.left(fim).split('\n');
    buffer.clear();
    // For example, "GET /a?b=1 HTTP/1.1" gives method GET, path /a and query b=1. A missing part
    // becomes empty through value().
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    Pedido pedido;
    pedido.metodo = inicio.value(0);
    const QUrl alvo(QString::fromLatin1(inicio.value(1)));
    pedido.caminho = alvo.path();
    pedido.consulta = QUrlQuery(alvo);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        // Lines with no colon, or starting with one, are skipped. When a header repeats, its last
        // value wins.
        const qsizetype doisPontos = linhas[i].indexOf(':');
        if (doisPontos > 0)
            pedido.cabecalhos.insert(linhas[i].left(doisPontos).trimmed().toLower(),
                                     linhas[i].mid(doisPontos + 1).trimmed());
    }
    pedidos.push_back(pedido);
    const Resposta resposta = responde(pedido);
    // With semResposta the socket stays open and unanswered until the client disconnects.
    if (!resposta.semResposta) envia(socket, pedido, resposta);
}

void ServidorHttpTeste::envia(QTcpSocket* socket, const Pedido& pedido, const Resposta& resposta) {
    QByteArray cabecalho = "HTTP/1.1 " + QByteArray::number(resposta.status) + ' ' +
                           textoStatus(resposta.status) + "\r\n";
    if (!resposta.semTamanho)
        cabecalho += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\n";
    // Every answer closes its connection, so each request needs a new connection.
    cabecalho += "Connection: close\r\n";
    for (const auto& [nome, valor] : resposta.cabecalhos)
        cabecalho += nome + ": " + valor + "\r\n";
    cabecalho += "\r\n";
    socket->write(cabecalho);
    // For HEAD or an empty body, the connection closes right after the headers.
    if (pedido.metodo == "HEAD" || resposta.corpo.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }

    // The body in pieces, each after the interval, then the connection closes.
    const int pedacos = std::max(1, resposta.pedacos);
    // This is ceiling division. A 10-byte body in 3 pieces gives a piece size of 4, so pieces of
    // 4, 4 and 2 bytes. If the body is shorter than the piece count, the trailing pieces are
    // empty.
    const qsizetype tamanho = (resposta.corpo.size() + pedacos - 1) / pedacos;
    // The QPointer becomes null once a disconnected socket is deleted, so pending timers skip it.
    QPointer<QTcpSocket> alvo(socket);
    for (int i = 0; i < pedacos; ++i) {
        const QByteArray pedaco = resposta.corpo.mid(i * tamanho, tamanho);
        const bool ultimo = i == pedacos - 1;
        // Piece i goes out at i × intervaloMs. Even piece 0 goes through the event loop, so
        // nothing is written during this call.
        QTimer::singleShot(i * resposta.intervaloMs, this, [alvo, pedaco, ultimo] {
            QTcpSocket* aberto = alvo.data();
            if (aberto == nullptr) return;
            aberto->write(pedaco);
            if (ultimo) aberto->disconnectFromHost();
        });
    }
}

} // namespace qv::test
