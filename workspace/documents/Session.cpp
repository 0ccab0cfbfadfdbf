/*
 * Reads and writes the last session in the settings section and builds it from the open tabs. Each
 * document has a path key and a line key, numbered from 1 by slot. The active document is stored
 * as a slot number counted from 0, which equals its index in the written list.
 */
#include "workspace/documents/Session.h"

#include <QPair>

#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// Slot 0 is stored under Session1, and slot 2 under Session3.
QString PathKey(int i) {
    return QStringLiteral("Session%1").arg(i + 1);
}
QString LineKey(int i) {
    return QStringLiteral("Session%1Line").arg(i + 1);
}
const QString kActiveKey = QStringLiteral("SessionActive");

}  // namespace

// Only the exact value y turns the session on; any other value leaves it off.
bool SessionWanted() {
    return ReadSetting(kSettingsSection, setting::kReopenSession) == QLatin1String("y");
}

Session CaptureSession(const TDocumentSlots& docs, int activeTab) {
    Session session;
    for (int i = 0; i < docs.TabCount(); ++i) {
        const TDocument& document = docs.Document(i);
        if (!document.HasFile()) {
            continue;
        }
        // Every tab with a file up to the active one overwrites the index, so the last of them
        // wins, and active stays 0 if none comes before. Tabs [A, Untitled, B] with activeTab 1
        // give documents [A, B] and active 0.
        if (i <= activeTab) {
            session.active = int(session.documents.size());
        }
        session.documents.append({document.Path(), document.Buffer().CaretLine()});
    }
    return session;
}

Session ReadSession() {
    Session session;
    const QString active = ReadSetting(kSettingsSection, kActiveKey);
    int activeIndex = 0;
    for (int i = 0; i < TDocumentSlots::kSlots; ++i) {
        const QString path = ReadSetting(kSettingsSection, PathKey(i));
        // kNotAvailable or an empty path marks an unused slot, which is skipped.
        if (path == kNotAvailable || path.isEmpty()) {
            continue;
        }
        bool ok = false;
        const int line = ReadSetting(kSettingsSection, LineKey(i)).toInt(&ok);
        // SessionActive names a slot, and its document's index counts only the kept documents.
        // With Session1 empty and SessionActive 2, the Session3 document becomes documents[1] and
        // is active. When that slot is unused, the first document stays active.
        if (QString::number(i) == active) {
            activeIndex = int(session.documents.size());
        }
        // A missing, non-numeric or non-positive line becomes 0.
        session.documents.append({path, ok && line > 0 ? line : 0});
    }
    session.active = activeIndex;
    return session;
}

void WriteSession(const Session& session) {
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < TDocumentSlots::kSlots; ++i) {
        // value() gives an empty SessionDocument past the list's end, so every slot is written and
        // those beyond the session are blanked.
        const SessionDocument document = session.documents.value(i);
        values.append({PathKey(i), document.path});
        values.append({LineKey(i),
                       document.path.isEmpty() ? QString() : QString::number(document.caretLine)});
    }
    // The active key is left empty when there is no document.
    values.append(
        {kActiveKey, session.documents.isEmpty() ? QString() : QString::number(session.active)});
    WriteSettings(kSettingsSection, values);
}

QString DescribeMissingSessionFiles(const QStringList& paths) {
    // A single path takes the singular text, and any other count takes the plural one; the paths
    // stand one per line.
    return (paths.size() == 1
                ? QStringLiteral("A document of the last session no longer exists and was not "
                                 "opened again:\n\n%1")
                : QStringLiteral("These documents of the last session no longer exist and were "
                                 "not opened again:\n\n%1"))
        .arg(paths.join(QLatin1Char('\n')));
}

}  // namespace tw
