// The editor's font dialog on real widgets, shown without blocking: the colour it offers among
// the font's effects, the answer it gives on OK and on Cancel, and its Apply button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/FontDialog.h"

namespace tw {
namespace {

QPushButton* Button(const QFontDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(which) : nullptr;
}

// The colour list holds the sixteen named colours and starts at the colour last chosen; the
// colour picked there is the dialog's answer on OK, with the font.
TEST(FontDialog, OkayAnswersTheChosenColour) {
    QList<QFont> applied;
    const auto dialog = NewFontDialog(
        QFont("Courier New", 10), QColor(0x80, 0, 0), [&](const QFont& font) { applied << font; },
        nullptr);
    QComboBox* colours = FontColorBox(*dialog);
    ASSERT_NE(colours, nullptr);
    QStringList names;
    for (int i = 0; i < colours->count(); ++i) {
        names << colours->itemText(i);
    }
    EXPECT_EQ(names,
              QStringList({"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                           "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}));
    EXPECT_EQ(colours->currentText(), "Maroon");
    // It stands with the other effects, under Strikeout and Underline.
    auto* strikeout = dialog->findChild<QCheckBox*>();
    ASSERT_NE(strikeout, nullptr);
    EXPECT_TRUE(strikeout->parentWidget()->isAncestorOf(colours));

    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    colours->setCurrentIndex(colours->findText("Navy"));
    QPushButton* apply = Button(*dialog, QDialogButtonBox::Apply);
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(applied.size(), 1);
    QTest::mouseClick(Button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const FontChoice choice = FontDialogChoice(*dialog, true);
    EXPECT_TRUE(choice.accepted);
    EXPECT_EQ(choice.color, QColor(0, 0, 0x80));
    EXPECT_EQ(choice.font.family(), dialog->selectedFont().family());
}

// A starting colour without a name of the sixteen stands in the list as "Custom" and is the
// answer until another is picked; no starting colour means black. Cancel answers not accepted.
TEST(FontDialog, StartingColoursAndCancel) {
    const auto custom = NewFontDialog(
        QFont(), QColor(0x12, 0xAB, 0x05), [](const QFont&) {}, nullptr);
    EXPECT_EQ(FontColorBox(*custom)->currentText(), "Custom");
    EXPECT_EQ(FontDialogChoice(*custom, true).color, QColor(0x12, 0xAB, 0x05));

    const auto plain = NewFontDialog(
        QFont(), QColor(), [](const QFont&) {}, nullptr);
    EXPECT_EQ(FontColorBox(*plain)->currentText(), "Black");
    plain->show();
    QTest::mouseClick(Button(*plain, QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(plain->result(), QDialog::Rejected);
    EXPECT_FALSE(FontDialogChoice(*plain, false).accepted);
}

}  // namespace
}  // namespace tw
