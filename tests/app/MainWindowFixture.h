#pragma once
// Building the real program's windows offscreen, as start-up does, for the app tests.

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "app/Forms.h"
#include "app/Unit1.h"

namespace tw::test {

// The main window and every other window, created in start-up order; not shown yet.
inline std::unique_ptr<TForm1> BuildProgram() {
    return CreateForms();
}

// The same, shown for the first time (so the stored settings are applied).
inline std::unique_ptr<TForm1> StartProgram() {
    auto main = CreateForms();
    main->show();
    QCoreApplication::processEvents();
    return main;
}

// Triggers the menu item or toolbar button named `name`, as a click on it would.
inline void Click(TForm1& main, const char* name) {
    QAction* action = main.Action(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

}  // namespace tw::test
