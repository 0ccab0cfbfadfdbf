// Steering the encoding and the line breaks from the real window: File > Reopen with Encoding,
// the Save As dialog's lists, and the status bar's encoding and line-break buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"
#include "workspace/files/TextCodec.h"

namespace tw {
namespace {

using test::StartProgram;
using test::WriteFile;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

int ChoiceIndex(const char* name) {
    const QList<EncodingChoice>& choices = EncodingChoices();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].name == QLatin1String(name)) {
            return i;
        }
    }
    ADD_FAILURE() << "no encoding " << name;
    return -1;
}

// Picks an item of a menu that is filled as it opens, as the user would.
void Pick(QMenu& menu, const QString& item) {
    emit menu.aboutToShow();
    QAction* action = menu.findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    action->trigger();
}

QMenu& ReopenMenu(TForm1& main) {
    return *main.findChild<QMenu*>(QStringLiteral("mnuReopenEncoding1"));
}

QString EncodingShown(TForm1& main) {
    return main.StatusBar()->EncodingButton()->text();
}
QString BreakShown(TForm1& main) {
    return main.StatusBar()->LineBreakButton()->text();
}

// "日本語" in Shift_JIS, with no charset declared: its bytes are not UTF-8, so it is first read
// as Windows-1252.
const QByteArray kSjisPage = "<P>\x93\xFA\x96\x7B\x8C\xEA</P>\n";

// A Shift_JIS page read as Windows-1252 reopened as Shift_JIS shows its text, is not modified,
// and saves back to the same bytes; a wrong choice is refused and the document stays as it
// was; with unsaved changes the user is asked first.
TEST(ReopenWithEncoding, ShiftJisPageReadAsWindows1252) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "nihongo.html", kSjisPage);
    auto main = StartProgram();
    TDocumentSlots& docs = *main->Slots();
    ASSERT_TRUE(main->Files()->openfile(path));
    EXPECT_EQ(EncodingShown(*main), "Windows-1252");
    const QString misread = docs.ActiveSource()->Text();

    // UTF-8 cannot read these bytes: said so, nothing changes.
    Pick(ReopenMenu(*main), "mnuReopenAsUTF8");
    ASSERT_EQ(prompts.count("message"), 1);
    EXPECT_TRUE(prompts.texts("message")[0].contains("does not read as UTF-8"));
    EXPECT_EQ(docs.ActiveSource()->Text(), misread);
    EXPECT_EQ(EncodingShown(*main), "Windows-1252");

    // With an unsaved change the user is asked; No keeps everything.
    docs.ActiveSource()->InsertText("x");
    prompts.answers.enqueue(Answer::No);
    Pick(ReopenMenu(*main), "mnuReopenAsShift_JIS");
    EXPECT_EQ(prompts.texts("ask").value(0),
              TFileCommands::kReopenLosesChanges.arg("nihongo.html", "Shift_JIS"));
    EXPECT_TRUE(docs.ActiveSource()->Text().startsWith("x"));

    prompts.answers.enqueue(Answer::Yes);
    Pick(ReopenMenu(*main), "mnuReopenAsShift_JIS");
    EXPECT_EQ(docs.ActiveSource()->Text(), QString::fromUtf8("<P>日本語</P>\n"));
    EXPECT_FALSE(docs.ActiveSource()->IsModified());
    EXPECT_EQ(EncodingShown(*main), "Shift_JIS");
    EXPECT_EQ(main->StatusBar()->PanelText(1), "");

    test::Click(*main, "mnuSave1");
    EXPECT_EQ(ReadFile(path), kSjisPage);
    // The menu marks the encoding the document is in now.
    emit ReopenMenu(*main).aboutToShow();
    EXPECT_TRUE(ReopenMenu(*main).findChild<QAction*>("mnuReopenAsShift_JIS")->isChecked());
}

// A Windows-1252 page saved as UTF-8 with CR LF: the dialog offers the document's own
// encoding and line break first; the file holds UTF-8 with CR LF breaks byte for byte, the
// document follows and opens again the same.
TEST(SaveAsWithEncoding, Windows1252PageSavedAsUtf8WithCrLf) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "old.html", "<P>caf\xE9 \x80 5</P>\n<P>\x93ok\x94</P>\n");
    auto main = StartProgram();
    TDocumentSlots& docs = *main->Slots();
    ASSERT_TRUE(main->Files()->openfile(path));
    EXPECT_EQ(BreakShown(*main), "LF");

    const QString target = dir.filePath("new.html");
    prompts.files.enqueue(target);
    prompts.saveChoices.enqueue({ChoiceIndex("UTF-8"), 1, 0});
    test::Click(*main, "mnuSaveAs1");
    ASSERT_EQ(prompts.count("save"), 1);
    const QList<DialogChoice> lists = prompts.shown.last().choices;
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(lists[0].items.value(lists[0].current), "Windows-1252");
    EXPECT_EQ(lists[1].current, 0);  // LF
    EXPECT_EQ(lists[2].current, 0);  // no byte-order mark

    const QByteArray expected =
        "<P>caf\xC3\xA9 \xE2\x82\xAC 5</P>\r\n<P>\xE2\x80\x9Cok\xE2\x80\x9D</P>\r\n";
    EXPECT_EQ(ReadFile(target), expected);
    EXPECT_EQ(ReadFile(path), "<P>caf\xE9 \x80 5</P>\n<P>\x93ok\x94</P>\n");  // untouched
    EXPECT_EQ(docs.ActiveSource()->Utf8(), expected);
    EXPECT_FALSE(docs.ActiveSource()->IsModified());
    EXPECT_EQ(EncodingShown(*main), "UTF-8");
    EXPECT_EQ(BreakShown(*main), "CR LF");
    // Typed lines get the new break too.
    docs.ActiveSource()->SetCaret(2, 0);
    docs.ActiveSource()->InsertText("x\ny");
    test::Click(*main, "mnuSave1");
    EXPECT_EQ(ReadFile(target), expected + "x\r\ny");

    ASSERT_TRUE(main->Files()->openfile(target));
    EXPECT_EQ(EncodingShown(*main), "UTF-8");
    test::Click(*main, "mnuSave1");
    EXPECT_EQ(ReadFile(target), expected + "x\r\ny");
}

// A character the chosen encoding cannot hold is refused as every save refuses it: the
// character, U+XXXX, line and column, the caret on it; nothing is written and the document
// keeps its own encoding.
TEST(SaveAsWithEncoding, RefusalInTheChosenEncoding) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    auto main = StartProgram();
    TDocumentSlots& docs = *main->Slots();
    docs.ActiveSource()->InsertText(QString::fromUtf8("first\nab \u2713 c"));
    const QString target = dir.filePath("latin.html");
    prompts.files.enqueue(target);
    prompts.saveChoices.enqueue({ChoiceIndex("Windows-1252"), 0, 0});
    test::Click(*main, "mnuSaveAs1");
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QString::fromUtf8("\"\u2713\" (U+2713) on line 2, column 4")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("Windows-1252"));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(docs.ActiveSource()->CaretLine(), 1);
    EXPECT_EQ(docs.ActiveSource()->CaretColumn(), 3);
    EXPECT_TRUE(docs.ActiveSource()->IsModified());
    EXPECT_EQ(main->StatusBar()->PanelText(2), "File not saved...");
    EXPECT_EQ(EncodingShown(*main), "UTF-8");
}

// The status bar's buttons choose the next save's encoding (a byte-order mark too) and line
// break; the document counts as changed until it is saved.
TEST(StatusBarFormat, ChoosesEncodingAndLineBreakOfTheNextSave) {
    test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "page.txt", "a\nb\n");
    auto main = StartProgram();
    TDocumentSlots& docs = *main->Slots();
    ASSERT_TRUE(main->Files()->openfile(path));
    EXPECT_EQ(EncodingShown(*main), "UTF-8");

    QMenu& encodings = *main->StatusBar()->EncodingButton()->menu();
    Pick(encodings, "mnuSaveAsUTF16LE");
    EXPECT_EQ(EncodingShown(*main), "UTF-16LE without BOM");
    EXPECT_TRUE(docs.ActiveSource()->IsModified());
    EXPECT_EQ(main->StatusBar()->PanelText(1), "Modified");
    Pick(encodings, "mnuByteOrderMark");
    EXPECT_EQ(EncodingShown(*main), "UTF-16LE");

    Pick(*main->StatusBar()->LineBreakButton()->menu(), "mnuBreakCRLF");
    EXPECT_EQ(BreakShown(*main), "CR LF");
    EXPECT_EQ(docs.ActiveSource()->Utf8(), "a\r\nb\r\n");

    test::Click(*main, "mnuSave1");
    EXPECT_EQ(ReadFile(path), QByteArray("\xFF\xFE"
                                         "a\0\r\0\n\0b\0\r\0\n\0",
                                         14));
    EXPECT_FALSE(docs.ActiveSource()->IsModified());

    // Another tab shows its own format.
    ASSERT_TRUE(main->Files()->NewDocument());
    EXPECT_EQ(EncodingShown(*main), "UTF-8");
    EXPECT_EQ(BreakShown(*main), "LF");
}

}  // namespace
}  // namespace tw
