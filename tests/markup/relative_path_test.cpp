// Link values for picked files and typed targets, without a window: the relative path from
// the document's folder in URL form, and the one conversion Okay applies to a typed value.
#include <gtest/gtest.h>

#include <QString>

#include "markup/RelativePath.h"

namespace tw {
namespace {

struct PathCase {
    const char* document;
    const char* picked;
    const char* value;
};

// The real relative path from the document's folder, with the file's own letter case, as many
// "../" as the document lies deeper, a sibling folder reached through "..", and folders that
// begin alike ("pic" and "pictures", "index.htm" and "images") cut at the separator.
TEST(RelativeLinkPath, FromTheDocumentsFolder) {
    const PathCase cases[] = {
        {"/web/index.htm", "/web/Logo.gif", "Logo.gif"},
        {"/web/index.htm", "/web/pics/a.gif", "pics/a.gif"},
        {"/web/sub/page.htm", "/web/a.gif", "../a.gif"},
        {"/web/a/b/page.htm", "/web/x.gif", "../../x.gif"},
        {"/web/pages/a.htm", "/web/img/sub/b.gif", "../img/sub/b.gif"},
        {"/web/pages/a.htm", "/web/img/b.gif", "../img/b.gif"},
        {"/web/pic/a.htm", "/web/pictures/b.gif", "../pictures/b.gif"},
        {"/web/index.htm", "/web/images/x.gif", "images/x.gif"},
        {"/web/my page.htm", "/web/my pics/a b.gif", "my%20pics/a%20b.gif"},
        {"Untitled", "/web/img/b.gif", "file:///web/img/b.gif"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(RelativeLinkPath(QString::fromUtf8(c.document), QString::fromUtf8(c.picked)),
                  QString::fromUtf8(c.value))
            << c.document << " -> " << c.picked;
    }
}

// A document never saved has no folder to be relative to: whatever name the slot gives it,
// the picked file is written as its file:// URL, encoded like any other link.
TEST(RelativeLinkPath, NeverSavedDocumentGivesTheFileUrl) {
    const PathCase cases[] = {
        {"", "/web/a.gif", "file:///web/a.gif"},
        {"n/a", "/web/a.gif", "file:///web/a.gif"},
        {"Untitled", "/my web/a#1.gif", "file:///my%20web/a%231.gif"},
        {"page.htm", "/web/a.gif", "file:///web/a.gif"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(RelativeLinkPath(QString::fromUtf8(c.document), QString::fromUtf8(c.picked)),
                  QString::fromUtf8(c.value))
            << c.document;
    }
}

// Characters that would end or change a URL path are percent-encoded; letters outside ASCII
// and the separators stay readable. A colon in the first segment would read as a scheme, so
// such a value starts with "./".
TEST(RelativeLinkPath, EncodesWhatCannotStandInAUrlPath) {
    const PathCase cases[] = {
        {"/web/a.htm", "/web/a#b?c%d\"e.gif", "a%23b%3Fc%25d%22e.gif"},
        {"/web/a.htm", "/web/x/Grüße.gif", "x/Grüße.gif"},
        {"/web/a.htm", "/web/mailto:x.gif", "./mailto:x.gif"},
        {"/web/a.htm", "/web/sub/c:x.gif", "sub/c:x.gif"},
        {"/web/a.htm", "/web/a+b(1).gif", "a+b(1).gif"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(RelativeLinkPath(QString::fromUtf8(c.document), QString::fromUtf8(c.picked)),
                  QString::fromUtf8(c.value))
            << c.picked;
    }
}

struct TypedCase {
    const char* typed;
    const char* written;
};

// Okay writes an address with a scheme as typed (it used to get "file:///" in front of any
// text with a colon) and turns only a Windows drive path into a file URL. In a drive path only
// what cannot stand in a URL is encoded: its "#" fragment, "?" query and "%" escapes stay.
TEST(LinkTargetValue, OnlyADrivePathBecomesAFileUrl) {
    const TypedCase cases[] = {
        {"http://example.com/", "http://example.com/"},
        {"https://example.com/a?b=c:d", "https://example.com/a?b=c:d"},
        {"mailto:me@example.com", "mailto:me@example.com"},
        {"ftp://host/file", "ftp://host/file"},
        {"file:///web/a.gif", "file:///web/a.gif"},
        {"javascript:history.back()", "javascript:history.back()"},
        {"C:\\web\\a.gif", "file:///C:/web/a.gif"},
        {"d:/web/My Pics/a.gif", "file:///d:/web/My%20Pics/a.gif"},
        {"C:\\web\\p.htm#top", "file:///C:/web/p.htm#top"},
        {"C:\\web\\p.asp?id=3&x=y", "file:///C:/web/p.asp?id=3&x=y"},
        {"C:\\my%20web\\p.htm", "file:///C:/my%20web/p.htm"},
        {"C:\\web\\100% <b>.htm", "file:///C:/web/100%25%20%3Cb%3E.htm"},
        {"C:\\web\\a.htm#x#y", "file:///C:/web/a.htm#x%23y"},
        {"C:\\web\\%4", "file:///C:/web/%254"},
        {"../a.gif", "../a.gif"},
        {"page.htm#top", "page.htm#top"},
        {"a b:c", "a b:c"},
        {"", ""},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(LinkTargetValue(QString::fromUtf8(c.typed)), QString::fromUtf8(c.written))
            << c.typed;
    }
}

}  // namespace
}  // namespace tw
