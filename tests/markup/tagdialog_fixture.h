#pragma once
// A tag dialog over a real editor view with one buffer, and pressing its real buttons.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <QTest>

#include <memory>
#include <string>

#include "markup/InsertMarkup.h"
#include "markup/TagDialog.h"
#include "tests/markup/tagtoolbar_fixture.h"

namespace tw::test {

// The dialog writes into the buffer the desk's view shows; `documentPath` is what the dialog
// hears as the active document's file name.
template <typename Dialog>
struct DialogDesk {
    ToolbarWindow desk;
    QString documentPath = QStringLiteral("Untitled");
    std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>();

    DialogDesk() {
        dialog->SetTarget({ActiveSourceOf(*desk.view), [this] { return documentPath; }});
    }
    ~DialogDesk() { dialog.reset(); }  // before the view it writes into
    DialogDesk(const DialogDesk&) = delete;
    DialogDesk& operator=(const DialogDesk&) = delete;

    template <typename Child>
    Child* field(const char* name) const {
        Child* child = dialog->template findChild<Child*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Shows the dialog as its opener does.
    void open() {
        dialog->ShowAndRaise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // A mouse click on the real button named `name`.
    void press(const char* name) {
        auto* button = field<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Opens the dialog and presses its Okay button; the dialog must be hidden afterwards.
    void pressOkay() {
        open();
        QTest::mouseClick(dialog->OkayButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }

    // The document with its caret as "|" (a std::string, so a failure prints it readably).
    std::string document() const { return DescribeCaretText(*desk.source).toStdString(); }
};

}  // namespace tw::test
