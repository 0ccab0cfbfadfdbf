#pragma once
// The settings store: short string values in group "Settings" of the per-user file
// $XDG_CONFIG_HOME/Tagwright/Tagwright.ini (else ~/.config/...). Every call opens the file
// anew and keeps nothing open. An absent value, and a stored "n/a", read as "n/a".
//
// The file is an INI file in the notation QSettings::IniFormat reads and writes (escapes,
// quoting, key encoding), so either can read what the other wrote. It holds passwords: it is
// created with mode 0600 and every write replaces it atomically with a fresh 0600 file.
// Lines of the file that cannot be read (damage, hand edits) are left as they are on write.

#include <QString>

namespace tw {

// The answer for an absent value.
inline const QString kNotAvailable = QStringLiteral("n/a");

// The settings file's full path as things stand now (follows XDG_CONFIG_HOME).
QString SettingsFilePath();

}  // namespace tw

// Reads `key` of `section`; "n/a" when absent or unreadable. Never throws.
QString ReadSetting(const QString& section, const QString& key);

// Writes `value` under `key` of `section`, creating the file (mode 0600) when absent; the
// file is replaced atomically. Throws std::runtime_error with a clear message on failure.
void WriteSetting(const QString& section, const QString& key, const QString& value);
