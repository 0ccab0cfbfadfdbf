/*
 * Turns a target into a URL and hands it to one opener shared by the whole program: the installed
 * function object when one is set, else QDesktopServices::openUrl. ScopedShellOpener swaps an
 * opener in for a scope and puts the previous one back.
 */
#include "tools/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

#include "tagwright/SiteAddress.h"

namespace tw {

namespace {

// A function-local static, made on first use; an empty function means the desktop's opener.
ShellOpener& Installed() {
    static ShellOpener opener;
    return opener;
}

// "http:", "mailto:" ...: a scheme of two or more letters, so that no file path is taken for
// an address.
bool HasScheme(const QString& target) {
    // The second character is required so that a drive path is not taken for a scheme: "C:\x" has
    // one letter before the colon and becomes a file URL.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

}  // namespace

QUrl ShellOpenUrl(const QString& target) {
    if (target.trimmed().isEmpty()) {
        return QUrl();
    }
    if (HasScheme(target)) {
        return QUrl(target, QUrl::TolerantMode);
    }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

void ShellOpen(const QString& target) {
    const QUrl url = ShellOpenUrl(target);
    if (url.isEmpty()) {
        return;
    }
    if (const ShellOpener& opener = Installed()) {
        opener(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void SetShellOpener(ShellOpener opener) {
    Installed() = std::move(opener);
}

ShellOpener CurrentShellOpener() {
    return Installed();
}

QString WebServerBase() {
    return QStringLiteral(TAGWRIGHT_SITE_URL);
}

QString ProductPageAddress() {
    return WebServerBase() + QLatin1String(kProductPagePath);
}

QString ContactMailAddress() {
    return QLatin1String(kContactMailto);
}

ScopedShellOpener::ScopedShellOpener(ShellOpener opener) : previous_(CurrentShellOpener()) {
    SetShellOpener(std::move(opener));
}

ScopedShellOpener::~ScopedShellOpener() {
    SetShellOpener(std::move(previous_));
}

}  // namespace tw
