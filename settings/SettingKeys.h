#pragma once
// The one table of the program's settings: the group they live in and every key, with what
// it holds. Every value is text; a flag is "y" for on. An absent value reads as "n/a"
// (kNotAvailable, ini_proc.h).

#include <QString>

namespace tw {

// The one group of the settings file.
inline const QString kSettingsSection = QStringLiteral("Settings");

namespace setting {
// The editor's look.
inline const QString kBackColor = QStringLiteral("backcolor");      // colour constant or number
inline const QString kBackColorCW = QStringLiteral("backcolorCW");  // "#rrggbb" or a colour name
inline const QString kDrawGutter = QStringLiteral("drawgutter");    // "y": silver gutter
inline const QString kFontColor = QStringLiteral("fontcolor");      // colour constant or number
inline const QString kFontName = QStringLiteral("fontname");        // face name
inline const QString kFontSize = QStringLiteral("fontsize");        // points, decimal
// The main window.
inline const QString kStayOnTop = QStringLiteral("stayontop");    // "y": stays on top
inline const QString kStartupDir = QStringLiteral("startupdir");  // the file pane's first folder
// Documents.
inline const QString kRecovery = QStringLiteral("recovery");            // "n": no recovery journals
inline const QString kReopenSession = QStringLiteral("reopensession");  // "y": last session back
// The recent files are "ReOpen1".."ReOpen10" (workspace/documents/RecentFiles.h); the last
// session's documents "Session1".."Session4" with "Session1Line"... and "SessionActive"
// (workspace/documents/Session.h).
// The connection of the version check.
inline const QString kTimeout = QStringLiteral("Timeout");    // milliseconds
inline const QString kProxyUse = QStringLiteral("ProxyUse");  // "y" or "n"
inline const QString kProxy = QStringLiteral("Proxy");        // proxy host
inline const QString kProxyPort = QStringLiteral("ProxyPort");
inline const QString kProxyUserid = QStringLiteral("ProxyUserid");
inline const QString kProxyPass = QStringLiteral("ProxyPass");  // plain text
inline const QString kAuthUse = QStringLiteral("AuthUse");      // "y" or "n"
inline const QString kAPort = QStringLiteral("APort");
inline const QString kAUserid = QStringLiteral("AUserid");
inline const QString kAPass = QStringLiteral("APass");  // plain text
// The custom buttons' keys are made from the button names: see markup/CustomButtons.h.
}  // namespace setting

}  // namespace tw
