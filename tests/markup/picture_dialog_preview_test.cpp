// The picture dialog of the image and table dialogs is a file-open dialog with picture
// preview: the preview beside the file list, on real files through the image dialog's loader,
// and the real Qt file dialog it is added to, shown without blocking.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "base/Prompts.h"
#include "markup/FileDialogPreview.h"
#include "markup/Unit_InsertImage.h"
#include "markup/Unit_frmTable1.h"
#include "tests/markup/tagdialog_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"

namespace tw::test {
namespace {

const QString kFixtures = QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/pictures");

QString SavePicture(const QTemporaryDir& dir, const char* name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path)) << name;
    return path;
}

QString WriteBytes(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    file.write(bytes);
    return path;
}

QSize ShownSize(const TPicturePreview& preview) {
    const auto* picture = preview.findChild<QLabel*>("PreviewPicture");
    return picture ? picture->pixmap().size() : QSize();
}

// A small picture is shown at its size, a large one scaled down to fit the preview keeping its
// proportions, a metafile through the picture helper; each with its natural size below.
// A damaged file, a file that is no picture, a folder or nothing show no picture: a damaged
// file says why in a short line.
TEST(PicturePreview, ShowsWhatTheImageDialogsLoaderReads) {
    QTemporaryDir dir;
    const QString small = SavePicture(dir, "logo.bmp", QSize(88, 31), Qt::red);
    const QString large = SavePicture(dir, "photo.jpg", QSize(640, 320), Qt::blue);
    TPicturePreview preview;

    preview.ShowPicture(small);
    EXPECT_TRUE(preview.HasPicture());
    EXPECT_EQ(ShownSize(preview), QSize(88, 31));
    EXPECT_EQ(preview.Message(), "88 x 31 pixels");

    preview.ShowPicture(large);
    EXPECT_EQ(ShownSize(preview), QSize(160, 80));
    EXPECT_EQ(preview.Message(), "640 x 320 pixels");

    preview.ShowPicture(kFixtures + "/good.wmf");
    EXPECT_TRUE(preview.HasPicture()) << preview.Message().toStdString();
    EXPECT_TRUE(preview.Message().endsWith(" pixels")) << preview.Message().toStdString();

    for (const QString& broken :
         {kFixtures + "/cut-short.emf", WriteBytes(dir, "notes.jpg", "<P>not a picture</P>"),
          WriteBytes(dir, "empty.gif", QByteArray())}) {
        SCOPED_TRACE(broken.toStdString());
        preview.ShowPicture(broken);
        EXPECT_FALSE(preview.HasPicture());
        EXPECT_FALSE(preview.Message().isEmpty());
        EXPECT_LT(preview.Message().size(), 200);
        EXPECT_EQ(preview.Path(), broken);
    }

    for (const QString& nothing : {dir.path(), QString(), dir.filePath("gone.bmp")}) {
        preview.ShowPicture(nothing);
        EXPECT_FALSE(preview.HasPicture());
        EXPECT_EQ(preview.Message(), "");
        EXPECT_EQ(preview.Path(), "");
    }
}

// Clicks the file `name` in the file list of a shown Qt file dialog.
void ClickFile(QFileDialog& dialog, const QString& name) {
    QAbstractItemView* list = nullptr;
    QModelIndex item;
    ASSERT_TRUE(WaitFor([&] {
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model()) {
                continue;
            }
            const QModelIndexList found = view->model()->match(
                view->rootIndex().isValid() ? view->model()->index(0, 0, view->rootIndex())
                                            : view->model()->index(0, 0),
                Qt::DisplayRole, name, 1, Qt::MatchExactly);
            if (!found.isEmpty() && view->visualRect(found[0]).isValid()) {
                list = view;
                item = found[0];
                return true;
            }
        }
        return false;
    })) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
}

// The image dialog's and the table dialog's Browse ask for a file through the prompts with a
// spec that makes the real dialog one with a preview; in that dialog, pointing at a picture
// shows it, and pointing at a damaged one says so.
TEST(PicturePreview, TheImageAndTableDialogsAskForAPictureWithPreview) {
    auto& prompts = InstallScriptedPrompts();
    {
        DialogDesk<TfrmInsertImage> image;
        image.open();
        prompts.files.enqueue(QString());
        image.press("btnBrowse");
        DialogDesk<TfrmTable1> table;
        table.open();
        prompts.files.enqueue(QString());
        table.press("btnOpenFile");
    }
    ASSERT_EQ(prompts.count("open"), 2);
    for (const auto& shown : prompts.shown) {
        EXPECT_TRUE(bool(shown.file.extend)) << shown.file.filter.toStdString();
    }

    QTemporaryDir dir;
    SavePicture(dir, "back.bmp", QSize(40, 30), Qt::green);
    WriteBytes(dir, "broken.jpg", QByteArray("\xFF\xD8\xFF", 3));
    const FileDialogSpec spec = TfrmInsertImage::OpenPictureDialog1();
    QFileDialog dialog(nullptr, spec.title, dir.path(), QtFilterFromPairs(spec.filter));
    spec.extend(dialog);
    auto* preview = dialog.findChild<TPicturePreview*>("PicturePreview");
    ASSERT_NE(preview, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(preview->isVisible());

    ClickFile(dialog, "back.bmp");
    ASSERT_TRUE(WaitFor([&] { return preview->HasPicture(); }));
    EXPECT_EQ(preview->Path(), dir.filePath("back.bmp"));
    EXPECT_EQ(preview->Message(), "40 x 30 pixels");

    ClickFile(dialog, "broken.jpg");
    ASSERT_TRUE(WaitFor([&] { return preview->Path() == dir.filePath("broken.jpg"); }));
    EXPECT_FALSE(preview->HasPicture());
    EXPECT_FALSE(preview->Message().isEmpty());
    dialog.reject();
}

}  // namespace
}  // namespace tw::test
