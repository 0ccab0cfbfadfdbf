#pragma once
// ShellOpen: hands a file or an address to the desktop, which opens it with the program the
// user associates with it (the page in the default browser, a mailto: address in the mail
// program). The program does not learn whether that worked.
//
// Everything goes through one replaceable opener, a function object taking the finished URL.
// The program's opener is QDesktopServices::openUrl; tests install a recorder, so that no
// test ever starts a real browser.

#include <QString>
#include <QUrl>

#include <functional>

namespace tw {

using ShellOpener = std::function<void(const QUrl&)>;

// The product page on the product's web server (WebServerBase()), and the maker's contact
// address.
inline constexpr const char* kProductPagePath = "/html/software/Tagwright.html";
inline constexpr const char* kContactMailto = "mailto:maker@tagwright.example";

// The URL ShellOpen hands on for `target`: an address with a scheme (http:, https:, ftp:,
// mailto:, file:) as it is; anything else is a file path, made a file URL (a relative path
// is taken from the current folder). An empty or blank target gives an empty URL.
QUrl ShellOpenUrl(const QString& target);

// Opens `target` through the opener in use. Nothing is reported when it cannot be opened; an
// empty URL is not handed on.
void ShellOpen(const QString& target);

// The opener in use; SetShellOpener(nullptr) goes back to the desktop's.
void SetShellOpener(ShellOpener opener);

// The web server's base address (scheme and host, no trailing slash; chosen when the program
// is built, see TAGWRIGHT_SITE_URL), the product page and the mail address as ShellOpen
// targets.
QString WebServerBase();
QString ProductPageAddress();
QString ContactMailAddress();

// Installs `opener` for its lifetime and puts back the previous one afterwards.
class ScopedShellOpener {
  public:
    explicit ScopedShellOpener(ShellOpener opener);
    ~ScopedShellOpener();
    ScopedShellOpener(const ScopedShellOpener&) = delete;
    ScopedShellOpener& operator=(const ScopedShellOpener&) = delete;

  private:
    ShellOpener previous_;
};

// The opener currently installed (empty: the desktop's).
ShellOpener CurrentShellOpener();

}  // namespace tw
