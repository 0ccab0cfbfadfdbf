#include "markup/RelativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "workspace/documents/FileCommands.h"

namespace tw {

namespace {

bool NeedsEncoding(char16_t c) {
    if (c < 0x20 || c == 0x7F) {
        return true;
    }
    switch (c) {
        case u' ':
        case u'"':
        case u'#':
        case u'%':
        case u'<':
        case u'>':
        case u'?':
        case u'[':
        case u'\\':
        case u']':
        case u'^':
        case u'`':
        case u'{':
        case u'|':
        case u'}':
            return true;
        default:
            return false;
    }
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "%" followed by two hexadecimal digits: an escape the user typed, kept as it is.
bool IsEscapeAt(const QString& text, qsizetype i) {
    return text[i] == u'%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) &&
           IsHexDigit(text[i + 2]);
}

// "C:\..." or "C:/...": a drive letter, a colon and a separator.
bool IsDrivePath(const QString& text) {
    return text.size() >= 3 && text[0].unicode() < 0x80 && text[0].isLetter() && text[1] == u':' &&
           (text[2] == u'\\' || text[2] == u'/');
}

}  // namespace

bool IsNeverSaved(const QString& documentPath) {
    return IsUnusableFileName(documentPath) || !QFileInfo(documentPath).isAbsolute();
}

QString EncodeUrlPath(const QString& path) {
    QString encoded;
    encoded.reserve(path.size());
    for (const QChar c : path) {
        if (NeedsEncoding(c.unicode())) {
            encoded += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        } else {
            encoded += c;
        }
    }
    return encoded;
}

QString RelativeLinkPath(const QString& documentPath, const QString& picked) {
    const QString file = QDir::cleanPath(QFileInfo(picked).absoluteFilePath());
    QString relative;
    if (!IsNeverSaved(documentPath)) {
        relative = QDir(QFileInfo(documentPath).absolutePath()).relativeFilePath(file);
    }
    if (relative.isEmpty() || QDir::isAbsolutePath(relative)) {
        // Nothing to be relative to (or no relative way there): the file's own URL.
        const QString urlPath = file.startsWith(u'/') ? file : u'/' + file;
        return QStringLiteral("file://") + EncodeUrlPath(urlPath);
    }
    QString value = EncodeUrlPath(relative);
    // A colon in the first segment would read as a scheme ("c:x.gif"); "./" keeps it a path.
    const qsizetype slash = value.indexOf(u'/');
    if (value.left(slash < 0 ? value.size() : slash).contains(u':')) {
        value.prepend(QStringLiteral("./"));
    }
    return value;
}

QString EncodeTypedUrlPath(const QString& path) {
    QString encoded;
    encoded.reserve(path.size());
    bool inFragment = false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        bool keep = !NeedsEncoding(c.unicode());
        if (c == u'?' || IsEscapeAt(path, i)) {
            keep = true;
        } else if (c == u'#' && !inFragment) {
            keep = inFragment = true;  // the first "#" starts the fragment; later ones are text
        }
        if (keep) {
            encoded += c;
        } else {
            encoded += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        }
    }
    return encoded;
}

QString LinkTargetValue(const QString& typed) {
    if (IsDrivePath(typed)) {
        QString path = typed;
        path.replace(u'\\', u'/');
        return QStringLiteral("file:///") + EncodeTypedUrlPath(path);
    }
    // A scheme ("http:", "mailto:") or a plain path: written as typed.
    return typed;
}

}  // namespace tw
