#pragma once
// A small HTTP server on 127.0.0.1 inside the test process, for the version check: it runs
// on the test's own event loop, which the HTTP client keeps turning while its GET waits.
// Each request is answered by the route for its path; unknown paths get a 404 page.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace tw::test {

class LocalHttpServer : public QObject {
  public:
    // How a path is answered.
    struct Route {
        enum class Kind { Reply, NeverAnswer, EndlessBody };
        Kind kind = Kind::Reply;
        QByteArray response;  // the whole raw response for Reply
    };

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    quint16 Port() const { return server_.serverPort(); }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

    // A 200 reply with `body` (and its length).
    static QByteArray Ok(const QByteArray& body, const QByteArray& type = "text/plain") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray Status(int code, const QByteArray& reason, const QByteArray& body,
                             const QByteArray& extraHeaders = {}) {
        return "HTTP/1.1 " + QByteArray::number(code) + " " + reason +
               "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    }

    void Serve(const QByteArray& path, const QByteArray& response) {
        routes_[path] = {Route::Kind::Reply, response};
    }
    void NeverAnswer(const QByteArray& path) { routes_[path] = {Route::Kind::NeverAnswer, {}}; }
    void EndlessBody(const QByteArray& path) { routes_[path] = {Route::Kind::EndlessBody, {}}; }
    // Answers only a request that carries `authorization`; any other gets a 401 with the
    // `challenge` of WWW-Authenticate.
    void RequireAuthorization(const QByteArray& authorization,
                              const QByteArray& challenge = "Basic realm=\"versions\"") {
        authorization_ = authorization;
        challenge_ = challenge;
    }

    // The raw header blocks of the requests received, in order.
    const QList<QByteArray>& Requests() const { return requests_; }
    qint64 BytesSentEndless() const { return endlessSent_; }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 RefusedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

  private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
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
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray path = first.value(1);
        if (!authorization_.isEmpty() && !head.contains("Authorization: " + authorization_)) {
            socket->write(Status(401, "Unauthorized", "<html>no</html>",
                                 "WWW-Authenticate: " + challenge_ + "\r\n"));
            socket->disconnectFromHost();
            return;
        }
        const auto it = routes_.constFind(path);
        if (it == routes_.constEnd()) {
            socket->write(Status(404, "Not Found", "<html><body>Not here</body></html>"));
            socket->disconnectFromHost();
            return;
        }
        switch (it->kind) {
            case Route::Kind::Reply:
                socket->write(it->response);
                socket->disconnectFromHost();
                break;
            case Route::Kind::NeverAnswer:
                break;  // keeps the connection open and says nothing
            case Route::Kind::EndlessBody: {
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                    "Content-Length: 4294967296\r\nConnection: close\r\n\r\n");
                const QByteArray chunk(256 * 1024, 'x');
                QPointer<QTcpSocket> guard(socket);
                const auto more = [this, guard, chunk] {
                    if (guard && guard->state() == QAbstractSocket::ConnectedState &&
                        guard->bytesToWrite() < 1024 * 1024 && endlessSent_ < (1LL << 32)) {
                        guard->write(chunk);
                        endlessSent_ += chunk.size();
                    }
                };
                QObject::connect(socket, &QTcpSocket::bytesWritten, this, more);
                more();
                break;
            }
        }
    }

    QTcpServer server_;
    QHash<QByteArray, Route> routes_;
    QByteArray authorization_, challenge_;
    QList<QByteArray> requests_;
    qint64 endlessSent_ = 0;
};

}  // namespace tw::test
