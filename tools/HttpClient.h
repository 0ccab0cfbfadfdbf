#pragma once
// NMHTTP1, the version check's HTTP client: one GET at a time over libcurl's multi interface,
// driven on the GUI thread from a nested event loop, so that window events (painting the
// status texts, a close of the window) keep being handled while it waits. Its progress comes
// out as signals, raised on the GUI thread while the GET is under way.
//
// Owns the curl handles of the request under way (none between requests), the body of the
// last response and the connection settings (time-out, proxy, credentials).

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QEventLoop;
class QSocketNotifier;
class QTimer;

namespace tw {

struct CurlLibrary;

class THttpClient : public QObject {
    Q_OBJECT
  public:
    // The kinds of request the success and failure events name, in their fixed order.
    enum class Command {
        Get,
        Options,
        Head,
        Post,
        Put,
        Patch,
        Copy,
        Move,
        Delete,
        Link,
        UnLink,
        Trace,
        Wrapped
    };
    static constexpr int kCommands = 13;
    // The body the client holds before its first request.
    static constexpr const char* kInitialBody = "Default.htm";
    // The most of a response body it keeps; a longer one fails the request.
    static constexpr qint64 kDefaultMaxBody = 64 * 1024;

    explicit THttpClient(QObject* parent = nullptr);
    ~THttpClient() override;

    // --- settings ---
    void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }  // the whole exchange
    int Timeout() const { return timeoutMs_; }
    // A proxy host and port (port 0: the proxy's default); an empty host: no proxy at all,
    // not even one named in the environment.
    void SetProxy(const QString& host, int port);
    QString ProxyHost() const { return proxyHost_; }
    int ProxyPort() const { return proxyPort_; }
    // The proxy's credentials, for the proxy of SetProxy alone: over a plain link to it only by
    // the schemes that never send the password itself (Digest, NTLM, Negotiate), any scheme
    // to a proxy reached over TLS ("https://host").
    void SetProxyCredentials(const QString& user, const QString& password);
    // Credentials sent when an https server asks for them (a user name in an https address
    // counts when these are empty); an empty user name: none. A plain HTTP server gets none
    // by any scheme, and a redirect never takes them to plain HTTP or to another host.
    void SetCredentials(const QString& user, const QString& password);
    void SetMaxBody(qint64 bytes) { maxBody_ = bytes; }
    // The certificates an https server may be signed by; empty (the default): the system's.
    void SetCaFile(const QString& path) { caFile_ = path; }
    // The libcurl functions to call; nullptr (the default): libcurl itself, loaded by the
    // first request. Tests give one that refuses an option.
    void UseLibrary(const CurlLibrary* library) { library_ = library; }

    // --- the request ---
    // GETs `url` (http or https) and returns when the exchange is over: true on a final
    // reply below 400, false on any error, a reply of 400 or more, a body over the limit,
    // a time-out or Abort(). Redirects are followed. A GET while one waits returns false, and
    // so does one whose options libcurl refuses (nothing is sent then; ErrorText says which).
    bool Get(const QString& url);
    // Ends a waiting GET at once (it returns false); nothing when none waits. A GET whose
    // wait is ended from outside (the program quits) counts as aborted too.
    void Abort();
    bool Aborted() const { return aborted_; }

    // --- what the last exchange left ---
    QByteArray Body() const { return body_; }
    void ClearBody() { body_.clear(); }
    int ReplyNumber() const { return replyNumber_; }    // status code of the last response
    QString StatusText() const { return statusText_; }  // its status line ("HTTP/1.1 200 OK")
    qint64 BytesRecvd() const { return bytesRecvd_; }
    qint64 BytesTotal() const { return bytesTotal_; }  // 0 or less: not given by the server
    bool BodyTooLong() const { return bodyTooLong_; }
    QString ErrorText() const { return errorText_; }  // empty after a clean exchange
    // The request was never sent: libcurl could not be set up or refused one of its options.
    bool NotSent() const { return notSent_; }

    // The command's word ("Get", ..., "Wrapped"); empty outside the thirteen.
    static QString CommandWord(Command command);

  signals:
    void HostResolved();
    void InvalidHost();
    void Connect();
    void AboutToSend();
    void PacketSent();
    void PacketRecvd();
    void Status();
    void Redirect();
    void AuthenticationNeeded();
    void ConnectionFailed();
    void Disconnect();
    void Success(tw::THttpClient::Command command);
    void Failure(tw::THttpClient::Command command);

  private:
    struct Transfer;  // the curl handles and the socket watchers of one GET
    friend struct Transfer;
    void drive(long socket, int events);  // curl_multi_socket_action and the end check
    void watchSocket(long socket, int what);
    void startTimer(long milliseconds);
    // Sets every option of the request; the reason when libcurl refused one, else empty.
    QString setRequestOptions(Transfer& transfer) const;
    // The steps of Get(): forget the last exchange; load libcurl and set the request up
    // (nullptr, with ErrorText set, when it cannot be sent); wait in a nested event loop
    // until it ends; and read its end into ErrorText (true: a good reply).
    void resetForRequest();
    std::unique_ptr<Transfer> prepareTransfer(const QString& url);
    void waitForTransfer(Transfer& transfer);
    struct Outcome;  // how libcurl ended the transfer, kept past its clean-up
    bool judgeOutcome(const Outcome& outcome);

    int timeoutMs_ = 360000;
    QString proxyHost_;
    int proxyPort_ = 0;
    QString proxyUser_, proxyPassword_;
    QString user_, password_;
    qint64 maxBody_ = kDefaultMaxBody;
    QString caFile_;
    const CurlLibrary* library_ = nullptr;

    Transfer* transfer_ = nullptr;
    QEventLoop* loop_ = nullptr;
    QTimer* timer_ = nullptr;
    bool aborted_ = false;
    bool done_ = false;

    QByteArray body_ = kInitialBody;
    int replyNumber_ = 0;
    QString statusText_;
    qint64 bytesRecvd_ = 0;
    qint64 bytesTotal_ = 0;
    bool bodyTooLong_ = false;
    QString errorText_;
    bool notSent_ = false;
};

}  // namespace tw
