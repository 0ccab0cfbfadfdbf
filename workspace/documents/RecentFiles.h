#pragma once
// The recent files list: the last files opened or saved, newest first, kept in the settings
// store under keys of their own (ReOpen1 to ReOpen10) so that every running copy of the
// program shares it. Each change reads the stored list again and writes the whole list in one
// save of the settings file: the last writer wins, and no reader ever sees half a list.

#include <QString>
#include <QStringList>

namespace tw {

inline constexpr int kRecentFiles = 10;

// The settings key of entry `i` (0 for the newest).
QString RecentFileKey(int i);

// `list` with `path` put first: an entry naming the same file moves up instead of being
// repeated, and the list keeps at most kRecentFiles entries.
QStringList WithRecentFile(QStringList list, const QString& path);

// The stored list (empty entries left out).
QStringList ReadRecentFiles();
// Stores `list` (at most kRecentFiles entries; the rest of the keys emptied). Throws
// std::runtime_error when the settings file cannot be written.
void WriteRecentFiles(const QStringList& list);

// The menu caption of entry `i`: its number as the accelerator ("&1" to "&9", then "1&0")
// and the file's name, with any "&" in it shown as itself. When another entry of `list` has
// the same name, the folder follows it, so that the two can be told apart.
QString RecentFileCaption(const QStringList& list, int i);

}  // namespace tw
