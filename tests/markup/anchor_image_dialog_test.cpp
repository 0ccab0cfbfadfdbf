// The link and image dialogs through their real windows: the tag each Okay writes into the
// document (text and caret), the values Browse puts into the fields, and the picture preview.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include "base/Prompts.h"
#include "markup/Unit_InsertImage.h"
#include "markup/Unit_frmAnchor.h"
#include "markup/UpDown.h"
#include "pictures/PictureLoader.h"
#include "tests/markup/tagdialog_fixture.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw::test {
namespace {

struct AnchorCase {
    const char* before;  // document with the caret as "|"
    const char* href;
    const char* target;
    const char* after;
};

// Okay writes the A pair at the caret and leaves the caret after "</A>". An address with a
// scheme is written as typed (no "file:///" in front of it); a drive path becomes a file URL.
TEST(AnchorDialog, OkayWritesTheLink) {
    const AnchorCase cases[] = {
        {"ab|cd", "", "", "ab<A HREF=\"\" TARGET=\"\"></A>|cd"},
        {"|", "../index.html", "", "<A HREF=\"../index.html\" TARGET=\"\"></A>|"},
        {"see |", "http://example.com/", "_blank",
         "see <A HREF=\"http://example.com/\" TARGET=\"_blank\"></A>|"},
        {"|", "mailto:me@example.com", "", "<A HREF=\"mailto:me@example.com\" TARGET=\"\"></A>|"},
        {"|", "C:\\web\\a.htm", "main", "<A HREF=\"file:///C:/web/a.htm\" TARGET=\"main\"></A>|"},
        {"|", "C:\\my%20web\\p.htm#top", "",
         "<A HREF=\"file:///C:/my%20web/p.htm#top\" TARGET=\"\"></A>|"},
        {"|", " a\"b ", "x y", "<A HREF=\" a\"b \" TARGET=\"x y\"></A>|"},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.href);
        DialogDesk<TfrmAnchor> d;
        SetCaretText(*d.desk.source, QString::fromUtf8(c.before));
        d.field<QLineEdit>("EditHREF")->setText(QString::fromUtf8(c.href));
        d.field<QLineEdit>("EditTarget")->setText(QString::fromUtf8(c.target));
        d.pressOkay();
        EXPECT_EQ(d.document(), c.after);
    }
}

// Browse asks with the link dialog's title, filter and default extension and puts the path
// from the active document's folder to the picked page into HREF; cancelling empties HREF.
TEST(AnchorDialog, BrowsePutsTheRelativePath) {
    auto& prompts = InstallScriptedPrompts();
    DialogDesk<TfrmAnchor> d;
    d.documentPath = "/web/sub/page.htm";
    d.open();
    auto* href = d.field<QLineEdit>("EditHREF");
    href->setText("typed before");
    prompts.files.enqueue("/web/Index.html");
    d.press("btnHREFb");
    EXPECT_EQ(href->text(), "../Index.html");
    ASSERT_EQ(prompts.count("open"), 1);
    const FileDialogSpec spec = prompts.shown.constLast().file;
    EXPECT_EQ(spec.title, "Select Page to Anchor");
    EXPECT_EQ(spec.filter,
              "HTML Files|*.htm;*.html|Text Files|*.txt|ASP Files|*.asp|All Files|*.*");
    EXPECT_EQ(spec.defaultSuffix, "html");

    d.pressOkay();
    EXPECT_EQ(d.document(), "<A HREF=\"../Index.html\" TARGET=\"\"></A>|");

    // The document's name at the moment of Browse counts: here a page never saved.
    d.documentPath = "Untitled";
    d.open();
    prompts.files.enqueue("/web/my page.htm");
    d.press("btnHREFb");
    EXPECT_EQ(href->text(), "file:///web/my%20page.htm");

    prompts.files.enqueue(QString());  // cancelled
    d.press("btnHREFb");
    EXPECT_EQ(href->text(), "");
    EXPECT_TRUE(prompts.files.isEmpty());
    EXPECT_EQ(prompts.count("error"), 0);
}

struct ImageCase {
    const char* before;
    const char* source;
    const char* width;
    const char* height;
    const char* alt;
    const char* border;  // nullptr: the field as the dialog starts ("0")
    const char* after;
};

// Okay writes the IMG tag at the caret (the caret after it), every attribute even when empty,
// fields as typed; only a drive path in the source becomes a file URL.
TEST(ImageDialog, OkayWritesTheTag) {
    const ImageCase cases[] = {
        {"ab|cd", "", "", "", "", nullptr,
         "ab<IMG SRC=\"\" WIDTH=\"\" HEIGHT=\"\" ALT=\"\" BORDER=\"0\">|cd"},
        {"|", "Logo.gif", "88", "31", "", "0",
         "<IMG SRC=\"Logo.gif\" WIDTH=\"88\" HEIGHT=\"31\" ALT=\"\" BORDER=\"0\">|"},
        {"|", "C:\\WEB\\IMG\\B.GIF", "", "", "", "0",
         "<IMG SRC=\"file:///C:/WEB/IMG/B.GIF\" WIDTH=\"\" HEIGHT=\"\" ALT=\"\" BORDER=\"0\">|"},
        {"x|", "https://example.com/a.gif", "10", "20", "A \"quoted\" alt", "2",
         "x<IMG SRC=\"https://example.com/a.gif\" WIDTH=\"10\" HEIGHT=\"20\" "
         "ALT=\"A \"quoted\" alt\" BORDER=\"2\">|"},
        {"|", "a.gif", "wide", " 5", "", "",
         "<IMG SRC=\"a.gif\" WIDTH=\"wide\" HEIGHT=\" 5\" ALT=\"\" BORDER=\"\">|"},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.after);
        DialogDesk<TfrmInsertImage> d;
        SetCaretText(*d.desk.source, QString::fromUtf8(c.before));
        d.field<QLineEdit>("EditImgSource")->setText(QString::fromUtf8(c.source));
        d.field<QLineEdit>("EditImgWidth")->setText(QString::fromUtf8(c.width));
        d.field<QLineEdit>("EditImgHeight")->setText(QString::fromUtf8(c.height));
        d.field<QLineEdit>("EditImgAlt")->setText(QString::fromUtf8(c.alt));
        if (c.border) {
            d.field<QLineEdit>("EditImgBorder")->setText(QString::fromUtf8(c.border));
        }
        d.pressOkay();
        EXPECT_EQ(d.document(), c.after);
    }
}

// The border arrows step the border field from 0 to 100 by one, without wrapping.
TEST(ImageDialog, BorderArrows) {
    DialogDesk<TfrmInsertImage> d;
    d.open();
    auto* border = d.field<QLineEdit>("EditImgBorder");
    auto* arrows = d.field<TUpDown>("UpDown1");
    EXPECT_EQ(border->text(), "0");
    QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
    EXPECT_EQ(border->text(), "0");
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(border->text(), "2");
    border->setText("100");
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(border->text(), "100");
}

// A picture of `size` whose top-left pixel is red and the rest blue.
QString WritePicture(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// Browse: the picture's natural size goes into width and height, its path from the document's
// folder into the source, and the preview shows its top-left part unscaled, clipped to 90 x 90,
// inside the lime frame. Okay then writes the tag with those values.
TEST(ImageDialog, BrowseShowsThePreviewAndFillsTheFields) {
    auto& prompts = InstallScriptedPrompts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wide = WritePicture(dir.filePath("web/my pics/logo 1.bmp"), {120, 40});
    const QString small = WritePicture(dir.filePath("web/small.bmp"), {30, 20});

    DialogDesk<TfrmInsertImage> d;
    d.documentPath = dir.filePath("web/index.htm");
    d.open();
    auto* image = d.field<QLabel>("Image1");
    auto* frame = d.field<QWidget>("Shape1");
    // Before the first Browse the preview sits at its first place and shows nothing.
    EXPECT_EQ(image->pos(), QPoint(320, 112));
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_EQ(frame->geometry(), QRect(328, 56, 92, 92));

    prompts.files.enqueue(wide);
    d.press("btnBrowse");
    const FileDialogSpec spec = prompts.shown.constLast().file;
    EXPECT_EQ(spec.title, "Insert Image");
    EXPECT_EQ(spec.defaultSuffix, "jpg");
    EXPECT_EQ(spec.filter,
              "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;"
              "*.wmf|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
              "(*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles "
              "(*.wmf)|*.wmf|GIF Image File (*.gif)|*.gif");
    EXPECT_EQ(d.field<QLineEdit>("EditImgSource")->text(), "my%20pics/logo%201.bmp");
    EXPECT_EQ(d.field<QLineEdit>("EditImgWidth")->text(), "120");
    EXPECT_EQ(d.field<QLineEdit>("EditImgHeight")->text(), "40");
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->geometry(), QRect(329, 57, 90, 90));
    EXPECT_EQ(image->pixmap().size(), QSize(90, 40));
    const QImage shown = image->pixmap().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(89, 39)), QColor(Qt::blue));
    // The preview lies over the frame, not under it.
    const QObjectList& order = image->parentWidget()->children();
    EXPECT_GT(order.indexOf(image), order.indexOf(frame));

    // The rendered window: the red pixel at the frame's inner corner, grey fill below the
    // picture, the lime outline around it.
    const QImage window = d.dialog->grab().toImage();
    EXPECT_EQ(QColor(window.pixel(329, 57)), QColor(Qt::red));
    EXPECT_EQ(QColor(window.pixel(330, 58)), QColor(Qt::blue));
    EXPECT_EQ(QColor(window.pixel(360, 120)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(QColor(window.pixel(328, 56)), QColor(0x00, 0xFF, 0x00));

    d.pressOkay();
    EXPECT_EQ(d.document(),
              "<IMG SRC=\"my%20pics/logo%201.bmp\" WIDTH=\"120\" HEIGHT=\"40\" ALT=\"\" "
              "BORDER=\"0\">|");

    // A smaller picture is shown at its own size, not stretched.
    d.open();
    prompts.files.enqueue(small);
    d.press("btnBrowse");
    EXPECT_EQ(image->pixmap().size(), QSize(30, 20));
    EXPECT_EQ(d.field<QLineEdit>("EditImgSource")->text(), "small.bmp");
    EXPECT_EQ(d.field<QLineEdit>("EditImgWidth")->text(), "30");
    EXPECT_EQ(d.field<QLineEdit>("EditImgHeight")->text(), "20");
    EXPECT_TRUE(prompts.files.isEmpty());
    EXPECT_EQ(prompts.count("error"), 0);
}

// A picture that cannot be read is reported in the error box with the loader's reason; the
// source stays empty and width and height keep what they held. Cancelling the file dialog
// empties the source too.
TEST(ImageDialog, UnreadablePictureIsReported) {
    auto& prompts = InstallScriptedPrompts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath("broken.jpg");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 this is no picture at all");
    }
    const QString reason = LoadPicture(broken).error;
    ASSERT_FALSE(reason.isEmpty());

    DialogDesk<TfrmInsertImage> d;
    d.documentPath = dir.filePath("index.htm");
    d.open();
    auto* source = d.field<QLineEdit>("EditImgSource");
    source->setText("old.gif");
    d.field<QLineEdit>("EditImgWidth")->setText("88");
    d.field<QLineEdit>("EditImgHeight")->setText("31");
    prompts.files.enqueue(broken);
    d.press("btnBrowse");
    EXPECT_EQ(prompts.takeErrors(), QStringList{reason});
    EXPECT_EQ(source->text(), "");
    EXPECT_EQ(d.field<QLineEdit>("EditImgWidth")->text(), "88");
    EXPECT_EQ(d.field<QLineEdit>("EditImgHeight")->text(), "31");

    source->setText("old.gif");
    prompts.files.enqueue(QString());
    d.press("btnBrowse");
    EXPECT_EQ(source->text(), "");
    EXPECT_EQ(prompts.takeErrors(), QStringList());
}

}  // namespace
}  // namespace tw::test
