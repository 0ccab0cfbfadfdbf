#pragma once
// Reading the program's own sources in tests that check how they are written.

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tw::test {

// `source` with its comments and the insides of its string literals blanked out (line breaks
// kept, so that offsets give lines).
QString WithoutComments(const QString& source);

// The line (from 1) of `offset` in `text`.
int LineAt(const QString& text, qsizetype offset);

// "file:line: what why" for each match of `pattern` in the code of `source` (comments and
// strings left out); `what` is the pattern's first group, or the whole match when it has none.
QStringList FindInCode(const QString& file, const QString& source,
                       const QRegularExpression& pattern, const QString& why);

// The files under `root`'s `folders` (and their subfolders) whose names match `patterns`, by
// their paths relative to `root`.
QHash<QString, QString> ReadSources(const QString& root, const QStringList& folders,
                                    const QStringList& patterns);

}  // namespace tw::test
