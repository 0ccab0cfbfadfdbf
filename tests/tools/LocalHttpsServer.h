/*
 * Runs a local HTTPS test server whose key and self-signed certificate are made by the openssl
 * program in a temporary directory when the object is built. The certificate and key feed the
 * server's TLS configuration, and the server listens on a free loopback port. Each accepted socket
 * collects bytes until the blank line that ends an HTTP head. The head is then recorded, checked
 * against the required Authorization value and the served path, and answered once before the
 * socket is closed. Check Error first, and call Serve and RequireAuthorization before the client
 * sends anything.
 */
#pragma once
// A small HTTPS server on 127.0.0.1 inside the test process, with a certificate of its own
// made by the openssl program for this run: the client trusts it through SetCaFile. It serves
// one reply, and with RequireAuthorization only to a request that carries the header.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include <memory>

#include "tests/tools/LocalHttpServer.h"

namespace tw::test {

class LocalHttpsServer : public QObject {
  public:
    LocalHttpsServer() {
        const QString key = dir_.filePath(QStringLiteral("key.pem"));
        certificate_ = dir_.filePath(QStringLiteral("certificate.pem"));
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate_});
        // If openssl fails, error_ is set and the server never listens, so Base then reports port
        // 0.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            error_ = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAll());
            return;
        }
        QFile keyFile(key), certificateFile(certificate_);
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("the key or the certificate cannot be read");
            return;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
        // QSsl::Ec matches the "-newkey ec" key made above.
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(configuration);
        // Port 0 lets the system choose a free port, which Base reads back.
        if (!server_.listen(QHostAddress::LocalHost, 0)) {
            error_ = server_.errorString();
            return;
        }
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this,
                         [this] { accept(); });
    }

    // Empty when the server runs; else why not (no TLS support, no openssl program).
    QString Error() const { return error_; }
    QString Base() const {
        return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort());
    }
    QString CertificateFile() const { return certificate_; }

    void Serve(const QByteArray& path, const QByteArray& response) {
        path_ = path;
        response_ = response;
    }
    void RequireAuthorization(const QByteArray& authorization) { authorization_ = authorization; }
    const QList<QByteArray>& Requests() const { return requests_; }

  private:
    void accept() {
        // Drains every pending connection, since one signal may stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            // Each socket gets its own buffer, which the shared pointer keeps alive inside the
            // lambda.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // Only the head is awaited, and a body after the blank line is ignored.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end >= 0) {
                    const QByteArray head = buffer->left(end);
                    buffer->clear();
                    answer(socket, head);
                }
            });
        }
    }

    void answer(QTcpSocket* socket, const QByteArray& head) {
        requests_.append(head);
        // The path is the second space-separated word of the request line: "GET /v.json HTTP/1.1"
        // gives "/v.json", and a line without one gives an empty path.
        const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
        // This is a case-sensitive substring test on the raw head.
        if (!authorization_.isEmpty() && !head.contains("Authorization: " + authorization_)) {
            socket->write(
                LocalHttpServer::Status(401, "Unauthorized", "<html>no</html>",
                                        "WWW-Authenticate: Basic realm=\"versions\"\r\n"));
        } else if (path == path_) {
            // response_ goes out byte for byte, so it must hold a complete HTTP reply.
            socket->write(response_);
        } else {
            socket->write(LocalHttpServer::Status(404, "Not Found", "<html>Not here</html>"));
        }
        socket->disconnectFromHost();
    }

    // The key and the certificate files are deleted along with the object.
    QTemporaryDir dir_;
    QString certificate_;
    QString error_;
    QSslServer server_;
    QByteArray path_, response_, authorization_;
    QList<QByteArray> requests_;
};

}  // namespace tw::test
