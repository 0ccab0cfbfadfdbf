#pragma once
// The INI notation of the settings file, the one QSettings::IniFormat reads and writes:
// [group] headers, key=value lines, C-style escapes, quoting, %XX key encoding, ';' comments
// and line continuations. Pure functions over the file's bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace tw::ini {

// Every readable value of a file by its full key ("group/key", or "key" outside any group); a
// later line for the same key wins. Lines that cannot be read are skipped.
using IniMap = QMap<QString, QString>;
IniMap ReadIniMap(QByteArrayView data);

QString FullKey(const QString& group, const QString& key);

// The file with `key` of `group` set to `value`, every other byte kept: the key's last line is
// replaced, or a new line goes under the group's header, or a new group is added at the end.
QByteArray PatchIni(const QByteArray& data, const QString& group, const QString& key,
                    const QString& value);

// A clean file holding `map`, laid out the way QSettings lays one out.
QByteArray WriteIniMap(const IniMap& map);

}  // namespace tw::ini
