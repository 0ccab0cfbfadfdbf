/*
 * Searches source text for patterns while ignoring comments and string contents. WithoutComments
 * returns a same-length copy with those parts blanked and line breaks kept, so a match offset in
 * the copy gives the right line through LineAt. FindInCode chains these into "file:line: what why"
 * strings. ReadSources loads the files to scan, keyed by their paths relative to the root.
 */
#include "tests/support/SourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace tw::test {

// `source` with its comments and the insides of its string literals blanked out (line breaks
// kept, so that offsets give lines).
QString WithoutComments(const QString& source) {
    QString out = source;
    // A single-pass state machine: each state says what kind of text the current character belongs
    // to.
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    state = Line;
                    // Only the first '/' is blanked here; the second is blanked on the next pass,
                    // in the Line state.
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = Block;
                    out[i] = ' ';
                } else if (c == '"') {
                    state = String;
                } else if (c == '\'') {
                    state = Char;
                }
                break;
            case Line:
                if (c == '\n') {
                    state = Code;
                } else {
                    out[i] = ' ';
                }
                break;
            case Block:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case String:
            case Char:
                // The backslash and the character it escapes are blanked together, so \" does not
                // end the literal.
                if (c == '\\' && next != '\n') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                } else if (c == (state == String ? '"' : '\'') || c == '\n') {
                    state = Code;
                } else {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

int LineAt(const QString& text, qsizetype offset) {
    return static_cast<int>(text.left(offset).count(QLatin1Char('\n'))) + 1;
}

QStringList FindInCode(const QString& file, const QString& source,
                       const QRegularExpression& pattern, const QString& why) {
    const QString code = WithoutComments(source);
    QStringList found;
    for (auto it = pattern.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Lines are counted in the blanked copy, which matches the source because line breaks were
        // kept.
        found << QStringLiteral("%1:%2: %3 %4")
                     .arg(file)
                     .arg(LineAt(code, m.capturedStart()))
                     .arg(m.lastCapturedIndex() > 0 ? m.captured(1) : m.captured(0), why);
    }
    return found;
}

QHash<QString, QString> ReadSources(const QString& root, const QStringList& folders,
                                    const QStringList& patterns) {
    QHash<QString, QString> sources;
    const QDir top(root);
    for (const QString& folder : folders) {
        // `patterns` act as file-name filters, and subfolders are searched too.
        QDirIterator it(top.filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A file that cannot be opened is left out silently.
            if (file.open(QIODevice::ReadOnly)) {
                sources.insert(top.relativeFilePath(path), QString::fromUtf8(file.readAll()));
            }
        }
    }
    return sources;
}

}  // namespace tw::test
