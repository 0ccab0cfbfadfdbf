#pragma once
// The version check: fetches the version file from the product's web server, takes the
// latest version text out of it, compares it with the program's own and says which is newer.
// While the GET runs, the HTTP client's events write short texts into the status panel.
//
// The texts and the comparison are plain functions; TVersionCheck runs the check with a
// client, a status writer and the prompts, and is what the main window's menu item calls.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "tagwright/ProgramVersion.h"
#include "tools/HttpClient.h"

namespace tw {

// Where the version file lies on the web server, and the marker in front of the version.
inline constexpr const char* kVersionFilePath = "/assets/Tagwrightvs.txt";
inline constexpr const char* kVersionMarker = "Version#";
// The time-out used when the settings hold none.
inline constexpr int kDefaultCheckTimeoutMs = 120000;

// The latest version text in a version file: the (up to) four characters after the first
// marker; nothing when there is no marker.
std::optional<QString> LatestVersionIn(const QByteArray& body);

// Byte-wise comparison: character codes from the left, unsigned; a text that is the start of
// the other is the smaller. Negative, zero or positive.
int CompareVersionTexts(const QString& a, const QString& b);

// The message for a latest version text against the program's own.
QString VersionMessage(const QString& own, const QString& latest);
QString VersionErrorMessage();  // no marker in the reply
QString ThankYouText();
// The status panel's last text after a request that failed: the thank-you text followed by
// the client's reason (the thank-you text alone when there is none).
QString FailedCheckText(const QString& cause);

// The status panel text of each client event.
QString PacketRecvdText(qint64 received, qint64 expected);
QString StatusEventText(const QString& statusText, int replyNumber);
QString SuccessText(THttpClient::Command command);
QString FailureText(THttpClient::Command command);

// The connection settings the check applies, read afresh for every check: the stored
// time-out, the proxy host, port and credentials when the proxy is in use (no proxy
// otherwise) and the HTTP credentials when authentication is on.
struct ConnectionOptions {
    int timeoutMs = kDefaultCheckTimeoutMs;
    QString proxyHost;
    int proxyPort = 0;  // 0: the proxy's default (also for a stored port that is no number)
    QString proxyUser, proxyPassword;
    QString user, password;
};
ConnectionOptions ReadConnectionOptions();

// The check itself. Owns nothing: the client belongs to the main window.
class TVersionCheck : public QObject {
    Q_OBJECT
  public:
    // `status` writes a text into the status panel; `repaint` repaints the main window.
    TVersionCheck(THttpClient& client, std::function<void(const QString&)> status,
                  std::function<void()> repaint, QObject* parent = nullptr);

    // The server's base address (scheme and host, no trailing slash); tests point it at
    // their own server.
    void SetBaseAddress(const QString& base) { base_ = base; }
    QString BaseAddress() const { return base_; }
    QString VersionFileAddress() const;

    // mnuCheck4newvs1Click: the whole check, comparing with `ownVersion`. Returns when done.
    void Run(const QString& ownVersion);
    bool Running() const { return running_; }
    // The window closes: a waiting check ends without any message.
    void Cancel();

    // The client's event handlers, each writing its status text.
    void NMHTTP1HostResolved();
    void NMHTTP1InvalidHost();
    void NMHTTP1Connect();
    void NMHTTP1AboutToSend();
    void NMHTTP1PacketSent();
    void NMHTTP1PacketRecvd();
    void NMHTTP1Status();
    void NMHTTP1Redirect();
    void NMHTTP1AuthenticationNeeded();
    void NMHTTP1ConnectionFailed();
    void NMHTTP1Disconnect();
    void NMHTTP1Success(THttpClient::Command command);
    void NMHTTP1Failure(THttpClient::Command command);

  signals:
    void runningChanged(bool running);

  private:
    THttpClient& client_;
    std::function<void(const QString&)> status_;
    std::function<void()> repaint_;
    QString base_;
    bool running_ = false;
    bool cancelled_ = false;
};

}  // namespace tw
