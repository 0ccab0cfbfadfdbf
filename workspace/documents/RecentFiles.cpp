/*
 * Keeps the recent-file list in settings under numbered keys, newest first and at most
 * kRecentFiles long, and builds menu captions for it. WithRecentFile gives the new list and
 * WriteRecentFiles stores it.
 */
#include "workspace/documents/RecentFiles.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"

namespace tw {

QString RecentFileKey(int i) {
    return QStringLiteral("ReOpen%1").arg(i + 1);
}

// Entries are compared by absolute path, so two spellings of one file collapse into one. The path
// is stored as given, and empty entries are dropped.
QStringList WithRecentFile(QStringList list, const QString& path) {
    const QString canonical = QFileInfo(path).absoluteFilePath();
    list.removeIf([&](const QString& entry) {
        return entry.isEmpty() || QFileInfo(entry).absoluteFilePath() == canonical;
    });
    list.prepend(path);
    while (list.size() > kRecentFiles) {
        list.removeLast();
    }
    return list;
}

QStringList ReadRecentFiles() {
    QStringList list;
    for (int i = 0; i < kRecentFiles; ++i) {
        const QString value = ReadSetting(kSettingsSection, RecentFileKey(i));
        if (value != kNotAvailable && !value.isEmpty() && !list.contains(value)) {
            list << value;
        }
    }
    return list;
}

void WriteRecentFiles(const QStringList& list) {
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < kRecentFiles; ++i) {
        // Every key is written; positions past the list's end get an empty value.
        values.append({RecentFileKey(i), list.value(i)});
    }
    WriteSettings(kSettingsSection, values);
}

// A file name shared with another entry gets its folder added. A literal & is doubled so it is not
// an accelerator. From 10 on the accelerator sits on the last digit: i = 11 gives "1&2".
QString RecentFileCaption(const QStringList& list, int i) {
    const QFileInfo file(list.value(i));
    QString name = file.fileName();
    for (int j = 0; j < list.size(); ++j) {
        if (j != i && QFileInfo(list[j]).fileName() == name) {
            name += QStringLiteral(" (%1)").arg(file.absolutePath());
            break;
        }
    }
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString number = i + 1 < 10 ? QStringLiteral("&%1").arg(i + 1)
                                      : QStringLiteral("%1&%2").arg((i + 1) / 10).arg((i + 1) % 10);
    return number + QLatin1Char(' ') + name;
}

}  // namespace tw
