#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include "tests/support/ScriptedPrompts.h"

#include "base/Prompts.h"

namespace tw {
namespace {

// File dialog filters are written as "Name|patterns" pairs and shown in Qt's notation.
TEST(QtFilterFromPairs, ConvertsEveryPair) {
    EXPECT_EQ(QtFilterFromPairs("HTML Documents|*.htm;*.html|All Files|*.*"),
              QStringLiteral("HTML Documents (*.htm *.html);;All Files (*.*)"));
    EXPECT_EQ(QtFilterFromPairs(""), QString());
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The real save dialog shows each list under the file name with its current item, and
// answers the items the user picked along with the path.
TEST(RealPrompts, SaveDialogWithChoicesAnswersThePickedItems) {
    Prompts::install(nullptr);  // the Qt dialogs
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QStringList seen;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QFileDialog*>(window); shown && shown->isVisible()) {
                dialog = shown;
            }
        }
        if (!dialog) {
            ADD_FAILURE() << "no save dialog shown";
            return;
        }
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        for (QComboBox* box : boxes) {
            if (box->itemText(0) == "LF" || box->itemText(0) == "UTF-8") {
                seen << box->currentText();
                box->setCurrentIndex(box->itemText(0) == "LF" ? 2 : 0);
            }
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    const SaveChoice answer = Prompts::get().saveFileWithChoices(
        FileDialogSpec{
            QStringLiteral("Save Document"), QStringLiteral("All Files|*.*"), {}, {}, {}},
        {DialogChoice{QStringLiteral("&Encoding:"), {"UTF-8", "Shift_JIS"}, 1},
         DialogChoice{QStringLiteral("&Line break:"), {"LF", "CR LF", "CR"}, 0}});
    test::InstallScriptedPrompts();
    EXPECT_EQ(seen, (QStringList{"Shift_JIS", "LF"}));
    EXPECT_EQ(answer.path, path);
    EXPECT_EQ(answer.chosen, (QList<int>{0, 2}));
}

}  // namespace
}  // namespace tw
