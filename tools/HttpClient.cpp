#include "tools/HttpClient.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include "tools/CurlLibrary.h"
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace tw {

namespace {

// The loaded library; only called once a request has loaded it.
const CurlLibrary& Curl() {
    return *LoadCurl();
}

}  // namespace

// The curl handles and the socket watchers of one GET. Lives on Get()'s stack frame.
struct THttpClient::Transfer {
    THttpClient* client;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    QByteArray url, proxy, proxyUser, proxyPassword, user, password;
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };
    QHash<curl_socket_t, Watch> watches;
    bool socketOpened = false;  // a new connection since the last request went out
    bool locationSeen = false;  // the response under way names a new location
    CURLcode result = CURLE_OK;
    char error[CURL_ERROR_SIZE] = {};

    explicit Transfer(THttpClient* owner) : client(owner) {}

    void unwatch(curl_socket_t socket) {
        const auto it = watches.find(socket);
        if (it == watches.end()) {
            return;
        }
        for (QSocketNotifier* notifier : {it->read, it->write}) {
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();  // it may be the one whose signal runs now
            }
        }
        watches.erase(it);
    }

    ~Transfer() {
        const QList<curl_socket_t> sockets = watches.keys();
        for (curl_socket_t socket : sockets) {
            unwatch(socket);
        }
        if (multi && easy) {
            Curl().multi_remove_handle(multi, easy);
        }
        if (easy) {
            Curl().easy_cleanup(easy);  // closes the connection: Disconnect
        }
        if (multi) {
            Curl().multi_cleanup(multi);
        }
    }

    // --- libcurl callbacks (all on the GUI thread, inside curl_multi_socket_action) ---

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        THttpClient& c = *t->client;
        const size_t bytes = size * count;
        if (c.body_.size() + static_cast<qint64>(bytes) > c.maxBody_) {
            c.bodyTooLong_ = true;
            return 0;  // ends the transfer with a write error
        }
        c.body_.append(data, static_cast<qsizetype>(bytes));
        c.bytesRecvd_ += static_cast<qint64>(bytes);
        curl_off_t length = -1;
        if (Curl().easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
            c.bytesTotal_ = length;
        }
        emit c.PacketRecvd();
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        THttpClient& c = *t->client;
        const size_t bytes = size * count;
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(bytes)).trimmed();
        if (line.startsWith("HTTP/")) {
            // A new response: its status line and code.
            c.statusText_ = QString::fromLatin1(line);
            const QList<QByteArray> parts = line.split(' ');
            c.replyNumber_ = parts.size() > 1 ? parts[1].toInt() : 0;
            t->locationSeen = false;
            emit c.Status();
        } else if (line.toLower().startsWith("location:")) {
            t->locationSeen = true;
        } else if (line.isEmpty()) {
            // The end of a response's header.
            const int code = c.replyNumber_;
            if (code == 401 || code == 407) {
                emit c.AuthenticationNeeded();
            } else if (code >= 300 && code < 400 && t->locationSeen) {
                emit c.Redirect();  // followed: the next request goes out by itself
            }
        }
        return bytes;
    }

    static curl_socket_t OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        auto* t = static_cast<Transfer*>(self);
        emit t->client->HostResolved();
        t->socketOpened = true;
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    static int OnCloseSocket(void* self, curl_socket_t socket) {
        auto* t = static_cast<Transfer*>(self);
        t->unwatch(socket);
        const int result = ::close(socket);
        emit t->client->Disconnect();
        return result;
    }

    static int OnPrerequest(void* self, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(self);
        if (t->socketOpened) {
            t->socketOpened = false;
            emit t->client->Connect();
        }
        emit t->client->AboutToSend();
        return CURL_PREREQFUNC_OK;
    }

    static int OnDebug(CURL*, curl_infotype type, char*, size_t, void* self) {
        auto* t = static_cast<Transfer*>(self);
        if (type == CURLINFO_HEADER_OUT || type == CURLINFO_DATA_OUT) {
            emit t->client->PacketSent();
        }
        return 0;
    }

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
        auto* t = static_cast<Transfer*>(self);
        if (what == CURL_POLL_REMOVE) {
            t->unwatch(socket);
        } else {
            t->client->watchSocket(static_cast<long>(socket), what);
        }
        return 0;
    }

    static int OnTimer(CURLM*, long milliseconds, void* self) {
        static_cast<Transfer*>(self)->client->startTimer(milliseconds);
        return 0;
    }
};

THttpClient::THttpClient(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
}

// The owner ends a waiting GET (Abort) and lets Get() return before it destroys the client.
THttpClient::~THttpClient() = default;

void THttpClient::SetProxy(const QString& host, int port) {
    proxyHost_ = host;
    proxyPort_ = port;
}

void THttpClient::SetProxyCredentials(const QString& user, const QString& password) {
    proxyUser_ = user;
    proxyPassword_ = password;
}

void THttpClient::SetCredentials(const QString& user, const QString& password) {
    user_ = user;
    password_ = password;
}

QString THttpClient::CommandWord(Command command) {
    static const char* const words[kCommands] = {"Get",    "Options", "Head",   "Post",   "Put",
                                                 "Patch",  "Copy",    "Move",   "Delete", "Link",
                                                 "UnLink", "Trace",   "Wrapped"};
    const int index = static_cast<int>(command);
    return index >= 0 && index < kCommands ? QLatin1String(words[index]) : QString();
}

void THttpClient::Abort() {
    if (loop_) {
        aborted_ = true;
        loop_->quit();
    }
}

void THttpClient::watchSocket(long socket, int what) {
    Transfer::Watch& watch = transfer_->watches[static_cast<curl_socket_t>(socket)];
    const auto ensure = [&](QSocketNotifier*& notifier, QSocketNotifier::Type type, int event) {
        if (!notifier) {
            notifier = new QSocketNotifier(static_cast<qintptr>(socket), type, this);
            connect(notifier, &QSocketNotifier::activated, this,
                    [this, socket, event] { drive(socket, event); });
        }
        return notifier;
    };
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead) {
        ensure(watch.read, QSocketNotifier::Read, CURL_CSELECT_IN)->setEnabled(true);
    } else if (watch.read) {
        watch.read->setEnabled(false);
    }
    if (wantWrite) {
        ensure(watch.write, QSocketNotifier::Write, CURL_CSELECT_OUT)->setEnabled(true);
    } else if (watch.write) {
        watch.write->setEnabled(false);
    }
}

void THttpClient::startTimer(long milliseconds) {
    if (milliseconds < 0) {
        timer_->stop();
    } else {
        timer_->start(static_cast<int>(milliseconds));
    }
}

void THttpClient::drive(long socket, int events) {
    if (!transfer_ || done_) {
        return;
    }
    int running = 0;
    Curl().multi_socket_action(transfer_->multi, static_cast<curl_socket_t>(socket), events,
                               &running);
    int left = 0;
    while (CURLMsg* message = Curl().multi_info_read(transfer_->multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            transfer_->result = message->data.result;
            done_ = true;
        }
    }
    if (done_ && loop_) {
        loop_->quit();
    }
}

bool THttpClient::Get(const QString& url) {
    if (loop_) {
        return false;  // one request at a time
    }
    body_.clear();
    replyNumber_ = 0;
    statusText_.clear();
    bytesRecvd_ = 0;
    bytesTotal_ = 0;
    bodyTooLong_ = false;
    errorText_.clear();
    aborted_ = false;
    done_ = false;

    auto transfer = std::make_unique<Transfer>(this);
    Transfer& t = *transfer;
    t.url = url.toUtf8();
    t.proxy = proxyHost_.toUtf8();
    t.proxyUser = proxyUser_.toUtf8();
    t.proxyPassword = proxyPassword_.toUtf8();
    t.user = user_.toUtf8();
    t.password = password_.toUtf8();
    // libcurl (and the TLS library under it) is loaded by the first request, not at start-up.
    QString loadError;
    if (!LoadCurl(&loadError)) {
        errorText_ = QStringLiteral("The HTTP client could not be set up: %1").arg(loadError);
        emit Failure(Command::Get);
        return false;
    }
    const CurlLibrary& curl = Curl();
    t.multi = curl.multi_init();
    t.easy = curl.easy_init();
    if (!t.multi || !t.easy) {
        errorText_ = QStringLiteral("The HTTP client could not be set up.");
        emit Failure(Command::Get);
        return false;
    }

    CURL* e = t.easy;
    curl.easy_setopt(e, CURLOPT_URL, t.url.constData());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(qMax(timeoutMs_, 1)));
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_USERAGENT, "Tagwright");
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    // Only the proxy of the settings; an empty text keeps libcurl from taking one from the
    // environment.
    curl.easy_setopt(e, CURLOPT_PROXY, t.proxy.constData());
    if (!t.proxy.isEmpty()) {
        if (proxyPort_ > 0) {
            curl.easy_setopt(e, CURLOPT_PROXYPORT, static_cast<long>(proxyPort_));
        }
        if (!t.proxyUser.isEmpty()) {
            curl.easy_setopt(e, CURLOPT_PROXYUSERNAME, t.proxyUser.constData());
            curl.easy_setopt(e, CURLOPT_PROXYPASSWORD, t.proxyPassword.constData());
            curl.easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
        }
    }
    if (!t.user.isEmpty()) {
        curl.easy_setopt(e, CURLOPT_USERNAME, t.user.constData());
        curl.easy_setopt(e, CURLOPT_PASSWORD, t.password.constData());
        curl.easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl.easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OnOpenSocket);
    curl.easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t);
    curl.easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &Transfer::OnCloseSocket);
    curl.easy_setopt(e, CURLOPT_CLOSESOCKETDATA, &t);
    curl.easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfer::OnPrerequest);
    curl.easy_setopt(e, CURLOPT_PREREQDATA, &t);
    curl.easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Transfer::OnDebug);
    curl.easy_setopt(e, CURLOPT_DEBUGDATA, &t);
    curl.easy_setopt(e, CURLOPT_VERBOSE, 1L);  // the debug callback tells when packets go out

    curl.multi_setopt(t.multi, CURLMOPT_SOCKETFUNCTION, &Transfer::OnSocket);
    curl.multi_setopt(t.multi, CURLMOPT_SOCKETDATA, &t);
    curl.multi_setopt(t.multi, CURLMOPT_TIMERFUNCTION, &Transfer::OnTimer);
    curl.multi_setopt(t.multi, CURLMOPT_TIMERDATA, &t);

    transfer_ = &t;
    QEventLoop loop;
    loop_ = &loop;
    Curl().multi_add_handle(t.multi, e);  // sets the first timer: the work starts in the loop
    if (!done_) {
        loop.exec();
    }
    loop_ = nullptr;
    timer_->stop();
    if (!done_) {
        aborted_ = true;  // the loop ended from outside (the program is quitting)
    }

    const CURLcode result = aborted_ ? CURLE_ABORTED_BY_CALLBACK : t.result;
    const bool wasDone = done_;
    const QString detail = QString::fromLocal8Bit(t.error);
    transfer_ = nullptr;
    // Cleaning up closes the connection (Disconnect) before the ending event.
    transfer.reset();

    bool ok = false;
    if (aborted_) {
        errorText_ = QStringLiteral("The request was cancelled.");
        body_.clear();
    } else if (!wasDone || result != CURLE_OK) {
        errorText_ = detail.isEmpty() ? QString::fromLatin1(Curl().easy_strerror(result)) : detail;
        if (bodyTooLong_) {
            errorText_ = QStringLiteral("The reply was longer than %1 bytes.").arg(maxBody_);
            body_.clear();
        }
        if (result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
            result == CURLE_URL_MALFORMAT) {
            emit InvalidHost();
        } else if (result == CURLE_COULDNT_CONNECT) {
            emit ConnectionFailed();
        }
    } else if (replyNumber_ >= 400) {
        errorText_ = statusText_;
    } else {
        ok = true;
    }
    if (ok) {
        emit Success(Command::Get);
    } else {
        emit Failure(Command::Get);
    }
    return ok;
}

}  // namespace tw
