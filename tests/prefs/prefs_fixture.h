#pragma once
// The real program's windows offscreen for the preference window tests, and the settings file
// read as a whole, to see exactly which keys a window wrote.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMap>
#include <QSettings>
#include <QString>

#include <memory>

#include "app/Forms.h"
#include "app/Unit1.h"
#include "settings/ini_proc.h"

namespace tw::test {

// The main window and every other window, shown once so the stored settings are applied.
inline std::unique_ptr<TForm1> StartPrefsProgram() {
    auto main = CreateForms();
    main->show();
    QCoreApplication::processEvents();
    return main;
}

// Every key stored in group "Settings", with its value.
inline QMap<QString, QString> StoredSettings() {
    QSettings file(SettingsFilePath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Settings"));
    QMap<QString, QString> all;
    for (const QString& key : file.childKeys()) {
        all.insert(key, file.value(key).toString());
    }
    return all;
}

inline void Store(const QString& key, const QString& value) {
    WriteSetting(QStringLiteral("Settings"), key, value);
}

// Chooses the menu item `name` of the main window, as a click on it would.
inline void Choose(TForm1& main, const char* name) {
    QAction* action = main.Action(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    QCoreApplication::processEvents();
}

}  // namespace tw::test
