/*
 * Checks for a newer version by fetching a version file from the product's web server and reading
 * the text after a marker in its body. Run loads the connection settings into the shared
 * THttpClient and blocks in its GET while the client's signals become status texts. It then shows
 * one message box and a final status. The free functions build those texts and parse the body;
 * Cancel aborts a check under way.
 */
#include "tools/VersionCheck.h"

#include <utility>

#include "base/Prompts.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "tools/ShellOpen.h"

namespace tw {

// Takes the first occurrence of the marker and the four characters after it: the marker followed
// by "2.10 beta" gives "2.10". A marker near the end gives fewer characters, and an empty text at
// the very end; no marker gives nullopt.
std::optional<QString> LatestVersionIn(const QByteArray& body) {
    const qsizetype at = body.indexOf(kVersionMarker);
    if (at < 0) {
        return std::nullopt;
    }
    const QString after = QString::fromUtf8(body.mid(at + qstrlen(kVersionMarker)));
    return after.left(4);
}

// A plain text comparison with no parsing of numbers: "2.05" against "2.10" differs first at '0'
// and '1' and comes out negative.
int CompareVersionTexts(const QString& a, const QString& b) {
    // QString orders by UTF-16 code units, unsigned, a prefix before the longer text.
    return QString::compare(a, b, Qt::CaseSensitive);
}

// Only a latest text that orders after the own one counts as newer; equal texts, or an own version
// that orders later, give the most-current message.
QString VersionMessage(const QString& own, const QString& latest) {
    const QString start = CompareVersionTexts(latest, own) > 0
                              ? QStringLiteral("You are using an older version (")
                              : QStringLiteral("Your version is the most current (");
    return start + own + QStringLiteral("). The ") + QStringLiteral("latest version is ") + latest +
           QStringLiteral(".");
}

QString VersionErrorMessage() {
    return QStringLiteral("Error retrieving version #.  Please try again later.");
}

QString ThankYouText() {
    return QStringLiteral("Thank you for using Tagwright...");
}

QString FailedCheckText(const QString& cause) {
    if (cause.isEmpty()) {
        return ThankYouText();
    }
    return ThankYouText() + QStringLiteral(" The check failed: ") + cause;
}

// A total of zero or less was not given by the server, so only the received count is shown: 512
// and 2048 give "512 of 2048 bytes retrieved", while 512 and 0 give "512 bytes retrieved...".
QString PacketRecvdText(qint64 received, qint64 expected) {
    if (expected > 0) {
        return QString::number(received) + QStringLiteral(" of ") + QString::number(expected) +
               QStringLiteral(" bytes retrieved");
    }
    return QString::number(received) + QStringLiteral(" bytes retrieved...");
}

// A 404 replaces the status line with a fixed text; any other reply shows the line as the client
// read it.
QString StatusEventText(const QString& statusText, int replyNumber) {
    if (replyNumber == 404) {
        return QStringLiteral("Object Not Found");
    }
    return QStringLiteral("Status = ") + statusText;
}

QString SuccessText(THttpClient::Command command) {
    return THttpClient::CommandWord(command) + QStringLiteral(" Succeeded");
}

QString FailureText(THttpClient::Command command) {
    return THttpClient::CommandWord(command) + QStringLiteral(" Failed");
}

// A stored kNotAvailable reads as empty. The time-out is taken only when it parses as a positive
// number, and a bad port becomes 0. Proxy and server credentials are read only when their use
// setting is exactly "y"; otherwise the proxy host stays empty and the client uses no proxy.
ConnectionOptions ReadConnectionOptions() {
    const auto read = [](const QString& key) {
        const QString value = ReadSetting(kSettingsSection, key);
        return value == kNotAvailable ? QString() : value;
    };
    ConnectionOptions options;
    bool ok = false;
    const int timeout = read(setting::kTimeout).toInt(&ok);
    if (ok && timeout > 0) {
        options.timeoutMs = timeout;
    }
    if (read(setting::kProxyUse) == QLatin1String("y")) {
        options.proxyHost = read(setting::kProxy);
        const int port = read(setting::kProxyPort).toInt(&ok);
        options.proxyPort = ok && port > 0 && port <= 65535 ? port : 0;
        options.proxyUser = read(setting::kProxyUserid);
        options.proxyPassword = read(setting::kProxyPass);
    }
    if (read(setting::kAuthUse) == QLatin1String("y")) {
        options.user = read(setting::kAUserid);
        options.password = read(setting::kAPass);
    }
    return options;
}

TVersionCheck::TVersionCheck(THttpClient& client, std::function<void(const QString&)> status,
                             std::function<void()> repaint, QObject* parent)
    : QObject(parent),
      client_(client),
      status_(std::move(status)),
      repaint_(std::move(repaint)),
      base_(WebServerBase()) {
    // Every client signal gets its handler; they run on the GUI thread while Get below waits, so
    // each status text shows during the exchange.
    connect(&client_, &THttpClient::HostResolved, this, &TVersionCheck::NMHTTP1HostResolved);
    connect(&client_, &THttpClient::InvalidHost, this, &TVersionCheck::NMHTTP1InvalidHost);
    connect(&client_, &THttpClient::Connect, this, &TVersionCheck::NMHTTP1Connect);
    connect(&client_, &THttpClient::AboutToSend, this, &TVersionCheck::NMHTTP1AboutToSend);
    connect(&client_, &THttpClient::PacketSent, this, &TVersionCheck::NMHTTP1PacketSent);
    connect(&client_, &THttpClient::PacketRecvd, this, &TVersionCheck::NMHTTP1PacketRecvd);
    connect(&client_, &THttpClient::Status, this, &TVersionCheck::NMHTTP1Status);
    connect(&client_, &THttpClient::Redirect, this, &TVersionCheck::NMHTTP1Redirect);
    connect(&client_, &THttpClient::AuthenticationNeeded, this,
            &TVersionCheck::NMHTTP1AuthenticationNeeded);
    connect(&client_, &THttpClient::ConnectionFailed, this,
            &TVersionCheck::NMHTTP1ConnectionFailed);
    connect(&client_, &THttpClient::Disconnect, this, &TVersionCheck::NMHTTP1Disconnect);
    connect(&client_, &THttpClient::Success, this, &TVersionCheck::NMHTTP1Success);
    connect(&client_, &THttpClient::Failure, this, &TVersionCheck::NMHTTP1Failure);
}

QString TVersionCheck::VersionFileAddress() const {
    return base_ + QLatin1String(kVersionFilePath);
}

void TVersionCheck::Run(const QString& ownVersion) {
    if (running_) {
        return;  // one check at a time
    }
    // Set before anything else, so that a second Run reached through the nested event loop of Get
    // returns at once.
    running_ = true;
    cancelled_ = false;
    emit runningChanged(true);

    // The connection preferences as they are now: a change takes effect at the next check.
    const ConnectionOptions options = ReadConnectionOptions();
    client_.SetTimeout(options.timeoutMs);
    client_.SetProxy(options.proxyHost, options.proxyPort);
    client_.SetProxyCredentials(options.proxyUser, options.proxyPassword);
    client_.SetCredentials(options.user, options.password);

    // Blocks until the exchange ends; Cancel and the status handlers run inside this call.
    const bool ok = client_.Get(VersionFileAddress());
    // Cancelled, or the program quits while the GET waits: nothing more to say.
    cancelled_ = cancelled_ || client_.Aborted();
    if (!ok && !cancelled_) {
        Prompts::get().beep();
    }
    if (!cancelled_) {
        if (client_.NotSent()) {
            // Nothing was asked of the server: trying again later would not help.
            Prompts::get().message(client_.ErrorText(), BoxKind::Error);
        } else if (const auto latest = LatestVersionIn(client_.Body())) {
            Prompts::get().message(VersionMessage(ownVersion, *latest));
        } else {
            Prompts::get().message(VersionErrorMessage());
        }
        // A request that went out and failed: the thank-you text, then why, since the message
        // box says only to try again.
        status_(ok || client_.NotSent() ? ThankYouText() : FailedCheckText(client_.ErrorText()));
        if (repaint_) {
            repaint_();
        }
    }
    // The body is cleared after every check, cancelled or not, so no old version file lingers in
    // the client between checks.
    client_.ClearBody();

    running_ = false;
    emit runningChanged(false);
}

// Acts only while a check runs. It marks the check cancelled so that Run shows no beep, message or
// final status, and ends the waiting GET, which then returns false.
void TVersionCheck::Cancel() {
    if (running_) {
        cancelled_ = true;
        client_.Abort();
    }
}

void TVersionCheck::NMHTTP1HostResolved() {
    status_(QStringLiteral("Host resolved..."));
}
void TVersionCheck::NMHTTP1InvalidHost() {
    status_(QStringLiteral("Invalid host..."));
}
void TVersionCheck::NMHTTP1Connect() {
    status_(QStringLiteral("Connected..."));
}
void TVersionCheck::NMHTTP1AboutToSend() {
    status_(QStringLiteral("Sending request..."));
}
void TVersionCheck::NMHTTP1PacketSent() {
    status_(QStringLiteral("Packet sent..."));
}
void TVersionCheck::NMHTTP1PacketRecvd() {
    status_(PacketRecvdText(client_.BytesRecvd(), client_.BytesTotal()));
}
void TVersionCheck::NMHTTP1Status() {
    status_(StatusEventText(client_.StatusText(), client_.ReplyNumber()));
}
void TVersionCheck::NMHTTP1Redirect() {
    status_(QStringLiteral("Packet sent..."));
}
void TVersionCheck::NMHTTP1AuthenticationNeeded() {
    status_(QStringLiteral("Authentication needed..."));
}
void TVersionCheck::NMHTTP1ConnectionFailed() {
    status_(QStringLiteral("Connection Failed..."));
}
void TVersionCheck::NMHTTP1Disconnect() {
    status_(QStringLiteral("Disconnected..."));
}
void TVersionCheck::NMHTTP1Success(THttpClient::Command command) {
    status_(SuccessText(command));
}
void TVersionCheck::NMHTTP1Failure(THttpClient::Command command) {
    status_(FailureText(command));
}

}  // namespace tw
