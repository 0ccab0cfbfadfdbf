#include "tools/HttpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>
#include "tools/CurlLibrary.h"

#include <memory>

namespace tw {

// The curl handles and the socket watchers of one GET. Lives on Get()'s stack frame.
struct THttpClient::Transfer {
    THttpClient* client;
    const CurlLibrary& curl;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    QByteArray url, proxy, proxyUser, proxyPassword, user, password, caFile;
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };
    QHash<curl_socket_t, Watch> watches;
    bool socketOpened = false;  // a new connection since the last request went out
    bool locationSeen = false;  // the response under way names a new location
    CURLcode result = CURLE_OK;
    char error[CURL_ERROR_SIZE] = {};

    Transfer(THttpClient* owner, const CurlLibrary& library) : client(owner), curl(library) {}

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
            curl.multi_remove_handle(multi, easy);
        }
        if (easy) {
            curl.easy_cleanup(easy);  // closes the connection: Disconnect
        }
        if (multi) {
            curl.multi_cleanup(multi);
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
        if (t->curl.easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
            CURLE_OK) {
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

namespace {

bool IsHttps(const QByteArray& url) {
    return QUrl(QString::fromUtf8(url))
               .scheme()
               .compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// A user name and password written into an https address are its credentials when the
// settings give none, and leave the address either way: libcurl would answer any scheme with
// them, without the rules the client sets. Over plain HTTP they are dropped.
void TakeUserInfo(QByteArray& url, QByteArray& user, QByteArray& password) {
    const QUrl parsed(QString::fromUtf8(url));
    if (!parsed.isValid() || parsed.userInfo().isEmpty()) {
        return;  // an address QUrl cannot read: over http no scheme answers with what it holds
    }
    if (IsHttps(url) && user.isEmpty()) {
        user = parsed.userName(QUrl::FullyDecoded).toUtf8();
        password = parsed.password(QUrl::FullyDecoded).toUtf8();
    }
    url = parsed.adjusted(QUrl::RemoveUserInfo).toEncoded();
}

}  // namespace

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
    transfer_->curl.multi_socket_action(transfer_->multi, static_cast<curl_socket_t>(socket),
                                        events, &running);
    int left = 0;
    while (CURLMsg* message = transfer_->curl.multi_info_read(transfer_->multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            transfer_->result = message->data.result;
            done_ = true;
        }
    }
    if (done_ && loop_) {
        loop_->quit();
    }
}

QString THttpClient::setRequestOptions(Transfer& t) const {
    const CurlLibrary& curl = t.curl;
    CURL* e = t.easy;
    QString refused;
    // Every option is checked: a libcurl that refuses one (an older one lacks the protocol
    // lists by name, for example) would otherwise make the request without it.
    const auto set = [&](CURLoption option, auto value, const char* what) {
        if (!refused.isEmpty()) {
            return;
        }
        const CURLcode code = curl.easy_setopt(e, option, value);
        if (code != CURLE_OK) {
            refused = QStringLiteral("The request was not sent: libcurl refused %1 (%2).")
                          .arg(QLatin1String(what), QString::fromLatin1(curl.easy_strerror(code)));
        }
    };
    // Credentials of every source (the settings, a user name in the address) go only to an
    // https server: over plain HTTP even the schemes that keep the password back (Digest, NTLM)
    // give anyone who answers what they need to guess it offline.
    const bool secure = IsHttps(t.url);
    const bool credentials = secure && !t.user.isEmpty();
    set(CURLOPT_URL, t.url.constData(), "the address");
    set(CURLOPT_PROTOCOLS_STR, "http,https", "to keep to HTTP and HTTPS");
    // Credentials given for an https address stay on https: no redirect takes them to http.
    set(CURLOPT_REDIR_PROTOCOLS_STR, secure && credentials ? "https" : "http,https",
        "to keep redirects to HTTP and HTTPS");
    set(CURLOPT_FOLLOWLOCATION, 1L, "to follow redirects");
    set(CURLOPT_MAXREDIRS, 10L, "a limit on redirects");
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(qMax(timeoutMs_, 1)), "the time-out");
    set(CURLOPT_NOSIGNAL, 1L, "to work without signals");
    set(CURLOPT_USERAGENT, "Tagwright", "the program's name");
    set(CURLOPT_ERRORBUFFER, t.error, "an error buffer");
    if (!t.caFile.isEmpty()) {
        set(CURLOPT_CAINFO, t.caFile.constData(), "the certificates to trust");
    }
    // Only the proxy of the settings; an empty text keeps libcurl from taking one from the
    // environment.
    set(CURLOPT_PROXY, t.proxy.constData(), "the proxy setting");
    if (!t.proxy.isEmpty()) {
        if (proxyPort_ > 0) {
            set(CURLOPT_PROXYPORT, static_cast<long>(proxyPort_), "the proxy port");
        }
        if (!t.proxyUser.isEmpty()) {
            // A proxy reached over plain HTTP gets no password it could read.
            const bool secureProxy = t.proxy.toLower().startsWith("https://");
            set(CURLOPT_PROXYUSERNAME, t.proxyUser.constData(), "the proxy user name");
            set(CURLOPT_PROXYPASSWORD, t.proxyPassword.constData(), "the proxy password");
            set(CURLOPT_PROXYAUTH, secureProxy ? CURLAUTH_ANY : CURLAUTH_ANYSAFE,
                "the proxy's authentication schemes");
        }
    }
    if (credentials) {
        set(CURLOPT_USERNAME, t.user.constData(), "the user name");
        set(CURLOPT_PASSWORD, t.password.constData(), "the password");
        set(CURLOPT_HTTPAUTH, CURLAUTH_ANY, "the authentication schemes");
        set(CURLOPT_UNRESTRICTED_AUTH, 0L, "to keep credentials to the host asked");
    } else if (!secure) {
        // No scheme at all: not even a user name libcurl finds in an address is answered.
        set(CURLOPT_HTTPAUTH, CURLAUTH_NONE, "the authentication schemes");
    }
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody, "the body callback");
    set(CURLOPT_WRITEDATA, &t, "the body callback");
    set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader, "the header callback");
    set(CURLOPT_HEADERDATA, &t, "the header callback");
    set(CURLOPT_OPENSOCKETFUNCTION, &Transfer::OnOpenSocket, "the socket callback");
    set(CURLOPT_OPENSOCKETDATA, &t, "the socket callback");
    set(CURLOPT_CLOSESOCKETFUNCTION, &Transfer::OnCloseSocket, "the socket callback");
    set(CURLOPT_CLOSESOCKETDATA, &t, "the socket callback");
    set(CURLOPT_PREREQFUNCTION, &Transfer::OnPrerequest, "the request callback");
    set(CURLOPT_PREREQDATA, &t, "the request callback");
    set(CURLOPT_DEBUGFUNCTION, &Transfer::OnDebug, "the packet callback");
    set(CURLOPT_DEBUGDATA, &t, "the packet callback");
    // The debug callback tells when packets go out.
    set(CURLOPT_VERBOSE, 1L, "the packet reports");
    return refused;
}

void THttpClient::resetForRequest() {
    body_.clear();
    replyNumber_ = 0;
    statusText_.clear();
    bytesRecvd_ = 0;
    bytesTotal_ = 0;
    bodyTooLong_ = false;
    errorText_.clear();
    notSent_ = true;  // until the request is on its way
    aborted_ = false;
    done_ = false;
}

std::unique_ptr<THttpClient::Transfer> THttpClient::prepareTransfer(const QString& url) {
    // libcurl (and the TLS library under it) is loaded by the first request, not at start-up.
    QString loadError;
    const CurlLibrary* library = library_ ? library_ : LoadCurl(&loadError);
    if (!library) {
        errorText_ = QStringLiteral("The HTTP client could not be set up: %1").arg(loadError);
        return nullptr;
    }
    const CurlLibrary& curl = *library;
    auto transfer = std::make_unique<Transfer>(this, curl);
    Transfer& t = *transfer;
    t.url = url.toUtf8();
    t.user = user_.toUtf8();
    t.password = password_.toUtf8();
    TakeUserInfo(t.url, t.user, t.password);
    t.proxy = proxyHost_.toUtf8();
    t.proxyUser = proxyUser_.toUtf8();
    t.proxyPassword = proxyPassword_.toUtf8();
    t.caFile = QFile::encodeName(caFile_);
    t.multi = curl.multi_init();
    t.easy = curl.easy_init();
    if (!t.multi || !t.easy) {
        errorText_ = QStringLiteral("The HTTP client could not be set up.");
        return nullptr;
    }
    const QString refused = setRequestOptions(t);
    if (!refused.isEmpty()) {
        // A request that cannot be made as safely as asked is not made at all.
        errorText_ = refused;
        return nullptr;
    }
    curl.multi_setopt(t.multi, CURLMOPT_SOCKETFUNCTION, &Transfer::OnSocket);
    curl.multi_setopt(t.multi, CURLMOPT_SOCKETDATA, &t);
    curl.multi_setopt(t.multi, CURLMOPT_TIMERFUNCTION, &Transfer::OnTimer);
    curl.multi_setopt(t.multi, CURLMOPT_TIMERDATA, &t);
    return transfer;
}

void THttpClient::waitForTransfer(Transfer& t) {
    notSent_ = false;
    transfer_ = &t;
    QEventLoop loop;
    loop_ = &loop;
    t.curl.multi_add_handle(t.multi, t.easy);  // sets the first timer: the work starts in the loop
    if (!done_) {
        loop.exec();
    }
    loop_ = nullptr;
    timer_->stop();
    if (!done_) {
        aborted_ = true;  // the loop ended from outside (the program is quitting)
    }
    transfer_ = nullptr;
}

struct THttpClient::Outcome {
    CURLcode result;
    QString detail;  // libcurl's own words, when it left any
    const CurlLibrary& curl;
};

bool THttpClient::judgeOutcome(const Outcome& outcome) {
    const CURLcode result = outcome.result;
    if (aborted_) {
        errorText_ = QStringLiteral("The request was cancelled.");
        body_.clear();
        return false;
    }
    if (!done_ || result != CURLE_OK) {
        errorText_ = outcome.detail.isEmpty()
                         ? QString::fromLatin1(outcome.curl.easy_strerror(result))
                         : outcome.detail;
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
        return false;
    }
    if (replyNumber_ >= 400) {
        errorText_ = statusText_;
        return false;
    }
    return true;
}

bool THttpClient::Get(const QString& url) {
    if (loop_) {
        return false;  // one request at a time
    }
    resetForRequest();
    std::unique_ptr<Transfer> transfer = prepareTransfer(url);
    if (!transfer) {
        emit Failure(Command::Get);
        return false;
    }
    waitForTransfer(*transfer);

    const Outcome outcome{aborted_ ? CURLE_ABORTED_BY_CALLBACK : transfer->result,
                          QString::fromLocal8Bit(transfer->error), transfer->curl};
    // Cleaning up closes the connection (Disconnect) before the ending event.
    transfer.reset();

    const bool ok = judgeOutcome(outcome);
    if (ok) {
        emit Success(Command::Get);
    } else {
        emit Failure(Command::Get);
    }
    return ok;
}

}  // namespace tw
