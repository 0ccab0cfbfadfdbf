/*
 * Reads, compares and writes the five writing-help flags through one table that pairs each stored
 * key with a pointer to its member, so every function walks the keys in the same fixed order.
 * Reading leaves a flag at its default unless the stored text is exactly "y" or "n". Writes and
 * Changes share one builder that skips unchanged flags only when a previous state is given. The
 * running copy is a function-local static, made on first use.
 */
#include "settings/EditorAssist.h"

#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"

namespace tw {

namespace {

struct Key {
    const char* name;
    bool EditorAssist::*flag;
};

// Adding a flag to EditorAssist needs a row here, or it is neither read nor stored.
constexpr Key kKeys[] = {
    {"markfindings", &EditorAssist::markFindings}, {"closetags", &EditorAssist::closeTags},
    {"completion", &EditorAssist::complete},       {"matchtag", &EditorAssist::matchTag},
    {"lowercasetags", &EditorAssist::lowerCase},
};

}  // namespace

EditorAssist ReadEditorAssist() {
    EditorAssist assist;
    for (const Key& key : kKeys) {
        const QString value = ReadSetting(kSettingsSection, QLatin1String(key.name));
        // Only exact "y" or "n" count, so "Y", "yes" or an absent key keep the member's default.
        if (value == QLatin1String("y")) {
            assist.*key.flag = true;
        } else if (value == QLatin1String("n")) {
            assist.*key.flag = false;
        }
    }
    return assist;
}

namespace {

QList<QPair<QString, QString>> Writes(const EditorAssist* from, const EditorAssist& to) {
    QList<QPair<QString, QString>> writes;
    for (const Key& key : kKeys) {
        // A null `from` means nothing to compare against, so every key is written.
        if (from && from->*key.flag == to.*key.flag) {
            continue;
        }
        writes.append(qMakePair(QString(QLatin1String(key.name)),
                                to.*key.flag ? QStringLiteral("y") : QStringLiteral("n")));
    }
    return writes;
}

}  // namespace

QList<QPair<QString, QString>> EditorAssistWrites(const EditorAssist& assist) {
    return Writes(nullptr, assist);
}

QList<QPair<QString, QString>> EditorAssistChanges(const EditorAssist& from,
                                                   const EditorAssist& to) {
    return Writes(&from, to);
}

void WriteEditorAssist(const EditorAssist& assist) {
    for (const auto& write : EditorAssistWrites(assist)) {
        WriteSetting(kSettingsSection, write.first, write.second);
    }
}

EditorAssist& CurrentEditorAssist() {
    // One shared instance for the whole run; its defaults hold until start-up reads the stored
    // choices into it.
    static EditorAssist current;
    return current;
}

}  // namespace tw
