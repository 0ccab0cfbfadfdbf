// The about box, the colour wheel and the visual editor placeholder through the real windows
// of the real program.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QUrl>

#include <cstdint>
#include <memory>

#include "prefs/PieGauge.h"
#include "prefs/Unit_frmColorW.h"
#include "prefs/frmAbout_Unit.h"
#include "tests/prefs/prefs_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tools/ShellOpen.h"
#include "tools/VersionCheck.h"

namespace tw {
namespace {

struct AboutBox {
    std::unique_ptr<TForm1> main = test::StartPrefsProgram();
    TfrmAbout* about = qobject_cast<TfrmAbout*>(main->Window("TfrmAbout"));

    QLabel* label(const char* name) const { return about->findChild<QLabel*>(name); }
    TPieGauge* gauge() const { return about->findChild<TPieGauge*>("Ramguage"); }
};

// The box as laid out: caption, version, credits out of the Tab order, the memory labels
// before the first showing, fixed size.
TEST(AboutBox, ShowsVersionAndCredits) {
    AboutBox w;
    ASSERT_NE(w.about, nullptr);
    EXPECT_EQ(w.label("lblFreeRAM")->text(), "Free RAM:");
    EXPECT_EQ(w.label("lbltotalRAM")->text(), "Total RAM:");
    test::Choose(*w.main, "mnuAbout1");
    EXPECT_TRUE(w.about->isVisible());
    EXPECT_EQ(w.about->windowTitle(), "About Tagwright");
    EXPECT_EQ(w.label("lblVersion")->text(), "Version ");
    EXPECT_EQ(w.label("lblCurrVs")->text(), "1.15");
    EXPECT_EQ(w.about->VersionText(), kProgramVersion);
    EXPECT_EQ(w.label("Label1")->text(), "Your System Resources:");
    EXPECT_EQ(w.label("lblRAM")->text(), "% Free RAM:");
    EXPECT_EQ(w.label("lblEmail")->text(), "Send me E-mail");
    EXPECT_EQ(w.label("lblEmail")->toolTip(), "Send me an E-mail");
    auto* credits = w.about->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->isReadOnly());
    EXPECT_EQ(credits->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(credits->toPlainText().isEmpty());
    EXPECT_EQ(w.about->minimumSize(), w.about->maximumSize());
    EXPECT_FALSE(w.about->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// The figures of machines over 4 GB, fed to the real box: every showing reads them afresh,
// the gauge turns red at 4 % and below, and the version stays.
TEST(AboutBox, EachShowingRefreshesTheMemoryFigures) {
    AboutBox w;
    MemoryStatus status{17179869184ull, 6442450944ull};  // 16 GiB, 6 GiB available
    w.about->SetMemorySource([&status] { return status; });
    test::Choose(*w.main, "mnuAbout1");
    EXPECT_EQ(w.label("lblFreeRAM")->text(), "Free RAM: 6442450 K bytes");
    EXPECT_EQ(w.label("lbltotalRAM")->text(), "Total RAM: 17179869 K bytes");
    EXPECT_EQ(w.gauge()->Progress(), 37);
    EXPECT_EQ(w.gauge()->ForeColor(), QColor(0x00, 0xFF, 0x00));

    w.about->close();
    status = {68719476736ull, 2000000000ull};  // 64 GiB, 2 GB available: 2 %
    test::Choose(*w.main, "mnuAbout1");
    EXPECT_EQ(w.label("lblFreeRAM")->text(), "Free RAM: 2000000 K bytes");
    EXPECT_EQ(w.label("lbltotalRAM")->text(), "Total RAM: 68719476 K bytes");
    EXPECT_EQ(w.gauge()->Progress(), 2);
    EXPECT_EQ(w.gauge()->ForeColor(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(w.about->VersionText(), "1.15");
}

// Without a test's figures the box shows this machine's memory.
TEST(AboutBox, ShowsThisMachinesMemory) {
    AboutBox w;
    test::Choose(*w.main, "mnuAbout1");
    const QRegularExpression figure(QStringLiteral("^(Free|Total) RAM: [1-9][0-9]* K bytes$"));
    EXPECT_TRUE(figure.match(w.label("lblFreeRAM")->text()).hasMatch())
        << w.label("lblFreeRAM")->text().toStdString();
    EXPECT_TRUE(figure.match(w.label("lbltotalRAM")->text()).hasMatch())
        << w.label("lbltotalRAM")->text().toStdString();
    EXPECT_GT(w.gauge()->Progress(), 0);
}

// The two links hand the web site and the mail address to the desktop (a recorder here).
TEST(AboutBox, LinksOpenTheSiteAndAMail) {
    QList<QUrl> opened;
    ScopedShellOpener recorder([&opened](const QUrl& url) { opened << url; });
    AboutBox w;
    test::Choose(*w.main, "mnuAbout1");
    EXPECT_EQ(w.label("lblURL")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.label("lblEmail")->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(w.label("lblURL"), Qt::LeftButton);
    QTest::mouseClick(w.label("lblEmail"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(WebServerBase()));
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1], QUrl(ContactMailAddress()));
}

// The wheel picture is ours, 429 x 398, with twelve segments labelled clockwise from the top;
// the window shows it at that size from the View menu and the toolbar.
TEST(ColorWheel, PictureAndWindow) {
    QSvgRenderer svg(QStringLiteral(TW_SOURCE_DIR "/resources/colorwheel.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(429, 398));
    QFile file(QStringLiteral(TW_SOURCE_DIR "/resources/colorwheel.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList words;
    static const QRegularExpression text(QStringLiteral(">([A-Za-z]+)</text>"));
    for (const auto& match : text.globalMatch(QString::fromUtf8(file.readAll()))) {
        words << match.captured(1);
    }
    EXPECT_EQ(words.join(' '),
              "YELLOW Yellow Green Green Blue Green BLUE Blue Violet Violet Purple RED Red Orange "
              "Orange Yellow Orange");

    auto main = test::StartPrefsProgram();
    auto* wheel = qobject_cast<TfrmColorW*>(main->Window("TfrmColorW"));
    ASSERT_NE(wheel, nullptr);
    test::Choose(*main, "mnuVColorWheel1");
    EXPECT_TRUE(wheel->isVisible());
    EXPECT_EQ(wheel->windowTitle(), "Tagwright - Color Wheel");
    const QPixmap picture = wheel->Picture()->pixmap();
    EXPECT_EQ(picture.size(), QSize(429, 398));
    EXPECT_EQ(wheel->Picture()->size(), QSize(429, 398));
    // The top segment is yellow, the one at four o'clock blue, the centre empty (white).
    const QImage image = picture.toImage();
    const QColor top = image.pixelColor(214, 199 - 96);
    EXPECT_TRUE(top.red() > 200 && top.green() > 200 && top.blue() < 80)
        << top.name().toStdString();
    const QColor blue = image.pixelColor(214 + 83, 199 + 48);
    EXPECT_TRUE(blue.blue() > 150 && blue.red() < 80) << blue.name().toStdString();
    EXPECT_EQ(image.pixelColor(214, 199), QColor(Qt::white));

    wheel->close();
    test::Choose(*main, "tbtnColorWheel");
    EXPECT_TRUE(wheel->isVisible());
}

// The visual editor placeholder: its menu item is hidden; shown, Options > Exit closes it and
// the Insert items do nothing.
TEST(VisualEditor, PlaceholderWindow) {
    auto main = test::StartPrefsProgram();
    EXPECT_FALSE(main->Action("mnuVisualEditorWYSIWYG1")->isVisible());
    QWidget* wizzy = main->Window("TfrmWizzy");
    ASSERT_NE(wizzy, nullptr);
    test::Choose(*main, "mnuVisualEditorWYSIWYG1");
    EXPECT_TRUE(wizzy->isVisible());
    EXPECT_EQ(wizzy->windowTitle(), "Tagwright - Visual Editor (WYSIWYG)");
    EXPECT_EQ(wizzy->findChild<QLabel*>("Label1")->text(), "Label1");
    QStringList menus;
    for (QAction* menu : wizzy->findChild<QMenuBar*>()->actions()) {
        menus << menu->text();
        for (QAction* item : menu->menu()->actions()) {
            menus << "  " + item->text();
        }
    }
    EXPECT_EQ(menus, QStringList({"&Options", "  E&xit", "&Insert", "  &Text ", "  &Picture"}));
    wizzy->findChild<QAction*>("mnuText1")->trigger();
    wizzy->findChild<QAction*>("mnuPicture1")->trigger();
    EXPECT_TRUE(wizzy->isVisible());
    wizzy->findChild<QAction*>("mnuExit1")->trigger();
    EXPECT_FALSE(wizzy->isVisible());
}

}  // namespace
}  // namespace tw
