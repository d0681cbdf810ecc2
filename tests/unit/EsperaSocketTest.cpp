/*
 * Checks esperaSocket against a real loopback TCP pair. The result reports read, write and error
 * readiness separately, and reports write readiness only when the second argument asks for it. A
 * zero timeout returns at once, while 5000 waits for the event.
 */
#include "platform/EsperaSocket.h"
#include "support/AplicacaoQtTeste.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

TEST(EsperaSocket, LeituraEscritaEFimDoOutroLado) {
    test::garanteAplicacaoQt();
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QTcpSocket cliente;
    cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
    ASSERT_TRUE(cliente.waitForConnected(5000));
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    const std::unique_ptr<QTcpSocket> outroLado(servidor.nextPendingConnection());
    // esperaSocket takes the native descriptor as an int, so the client's qintptr descriptor is
    // narrowed here.
    const int socket = static_cast<int>(cliente.socketDescriptor());

    // Nothing arrived: only writing is possible, and a look does not wait.
    auto pronto = esperaSocket(socket, false, 0);
    ASSERT_TRUE(pronto);
    EXPECT_FALSE(pronto->leitura || pronto->escrita || pronto->erro);
    pronto = esperaSocket(socket, true, 0);
    ASSERT_TRUE(pronto);
    EXPECT_TRUE(pronto->escrita);
    EXPECT_FALSE(pronto->leitura);

    outroLado->write("x");
    // Waits until the byte has left the other side, so the wait below sees it arrive.
    ASSERT_TRUE(outroLado->waitForBytesWritten(5000));
    pronto = esperaSocket(socket, false, 5000);
    ASSERT_TRUE(pronto);
    EXPECT_TRUE(pronto->leitura);
    EXPECT_FALSE(pronto->escrita); // not asked for

    // The other side's end reads as something to read.
    ASSERT_TRUE(cliente.waitForReadyRead(5000));
    // Reading the byte empties the buffer. The read readiness seen after the disconnect therefore
    // comes from the end of the stream, not from leftover data.
    ASSERT_EQ(cliente.read(1), "x");
    outroLado->disconnectFromHost();
    pronto = esperaSocket(socket, false, 5000);
    ASSERT_TRUE(pronto);
    EXPECT_TRUE(pronto->leitura);
}

} // namespace
} // namespace qv
