#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QUrl>

#include "tagwright/SiteAddress.h"
#include "tools/ShellOpen.h"

namespace tw {
namespace {

// A path becomes a file URL (blanks and all), an address goes on as it is, a blank target
// opens nothing.
TEST(ShellOpen, TargetsBecomeUrls) {
    struct Case {
        QString target;
        QString url;
    };
    const Case cases[] = {
        {"/home/ann/site/index.html", "file:///home/ann/site/index.html"},
        {"/home/ann/my site/a#b.html", "file:///home/ann/my site/a%23b.html"},
        {"http://www.example.org", "http://www.example.org"},
        {"https://www.example.org:8443/html/software/Tagwright.html",
         "https://www.example.org:8443/html/software/Tagwright.html"},
        {"mailto:maker@example.org", "mailto:maker@example.org"},
        {"", ""},
        {" ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellOpenUrl(c.target).toString().toStdString(), c.url.toStdString())
            << c.target.toStdString();
    }
    EXPECT_EQ(ShellOpenUrl("Untitled"),
              QUrl::fromLocalFile(QDir::current().absoluteFilePath("Untitled")));
}

// The opener in use gets every target; a scoped recorder puts the previous opener back.
TEST(ShellOpen, GoesThroughTheInstalledOpener) {
    QList<QUrl> outer;
    ScopedShellOpener keep([&](const QUrl& url) { outer << url; });
    {
        QList<QUrl> inner;
        ScopedShellOpener recorder([&](const QUrl& url) { inner << url; });
        ShellOpen(ProductPageAddress());
        ShellOpen(ContactMailAddress());
        ShellOpen(" ");
        ASSERT_EQ(inner.size(), 2);
        EXPECT_EQ(inner[0].toString(), WebServerBase() + "/html/software/Tagwright.html");
        EXPECT_EQ(inner[1].scheme().toStdString(), "mailto");
    }
    ShellOpen(WebServerBase());
    ASSERT_EQ(outer.size(), 1);
    EXPECT_EQ(outer[0].toString(), WebServerBase());
}

// The site's base address is the one the build was configured with (TAGWRIGHT_SITE_URL,
// "http://www.tagwright.example" unless a packager chose another), without a trailing slash,
// and every address on the site starts with it.
TEST(ShellOpen, TheSiteIsTheConfiguredOne) {
    EXPECT_EQ(WebServerBase(), QStringLiteral(TAGWRIGHT_SITE_URL));
    const QUrl base(WebServerBase());
    EXPECT_TRUE(base.isValid());
    EXPECT_TRUE(base.scheme() == "http" || base.scheme() == "https") << base.scheme().toStdString();
    EXPECT_FALSE(base.host().isEmpty());
    EXPECT_FALSE(WebServerBase().endsWith('/'));
    EXPECT_EQ(ProductPageAddress(), WebServerBase() + "/html/software/Tagwright.html");
}

}  // namespace
}  // namespace tw
