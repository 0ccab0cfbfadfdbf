#pragma once
// The settings store: short string values in group "Settings" of the per-user INI file
// $XDG_CONFIG_HOME/Tagwright/Tagwright.ini (else ~/.config/...), read and written through
// QSettings. Every call finds the file anew and keeps no QSettings object between calls. An
// absent value, and a stored "n/a", read as "n/a".
//
// The file holds passwords: it is created with mode 0600 in a 0700 folder before QSettings
// first writes it (QSettings would make it readable by everyone), a write tightens looser
// rights back to 0600, and QSettings' atomic save keeps the mode. QSettings locks the file
// while it writes, so two running copies of the program keep each other's changes.
//
// A symbolic link in the file's place is written through only when it leads to a regular file
// that reads as settings; anything else is refused, never rewritten or chmod'ed. QSettings
// leaves out the lines it cannot read when it saves: before a file with such lines is first
// rewritten, a copy of it is kept beside it (Tagwright.ini.bak) and the user is told once.

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace tw {

// The answer for an absent value.
inline const QString kNotAvailable = QStringLiteral("n/a");

// The settings file's full path as things stand now (follows XDG_CONFIG_HOME).
QString SettingsFilePath();

// Whether settings file bytes read cleanly: every line blank, a comment (";"), a group
// ("[name]") or a "key=value" line, quotes closed (a value may go on over a line end inside
// quotes or after a backslash). QSettings leaves out any other line when it saves.
bool IniReadsCleanly(QByteArrayView bytes);

// Where the copy of a damaged settings file is kept: beside it, with ".bak" added.
QString DamagedFileCopyPath(const QString& settingsFile);
// Keeps that copy (a private file, replacing an older copy) and tells the user, once for each
// file while the program runs. Throws std::runtime_error when the copy cannot be made.
void KeepDamagedFile(const QString& settingsFile);

}  // namespace tw

// Reads `key` of `section`; "n/a" when absent or unreadable. Never throws.
QString ReadSetting(const QString& section, const QString& key);

// Writes `value` under `key` of `section`, creating the file (mode 0600) when absent; the
// file is replaced atomically. Throws std::runtime_error with a clear message on failure.
void WriteSetting(const QString& section, const QString& key, const QString& value);

// Writes several values of `section` in one save of the file: another copy of the program
// reading it sees all of them or none. Throws as WriteSetting does.
void WriteSettings(const QString& section, const QList<QPair<QString, QString>>& values);
