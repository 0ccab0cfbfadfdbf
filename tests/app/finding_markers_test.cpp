// Tidy's findings marked in the editor, through the real window and the real tidy: markers at
// exactly the reported lines, the messages shown on hovering, F8 / Shift+F8 and the status
// text, markers that follow the text, are replaced at the next run and belong to their own
// document, and nothing of it when the preference is off.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <functional>

#include "base/PlainText.h"
#include "settings/EditorAssist.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tools/HtmlCheck.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {
namespace {

using test::Click;
using test::StartProgram;

// Tidy reports an error and two warnings on line 8, a warning on 9 and on 10.
constexpr const char* kPage =
    "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>one</p>\n"
    "<foo>bar</foo>\n<img src=\"a.png\">\n<table></table>\n</body>\n</html>\n";

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// The program with the page open and checked (the completion message answered).
struct Checked {
    test::ScriptedPrompts& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    std::unique_ptr<TForm1> main = StartProgram();
    TFindingMarkers& markers = *main->FindingMarkers();

    Checked() {
        main->activateWindow();
        main->View()->setFocus();
        EXPECT_TRUE(test::WaitFor([this] { return main->View()->hasFocus(); }));
    }
    TMemoSource& Open(const char* name, const QByteArray& text) {
        EXPECT_TRUE(main->Files()->openfile(WriteFile(dir.filePath(name), text)));
        return *main->Slots()->ActiveSource();
    }
    void Validate() {
        prompts.answers.clear();
        Click(*main, "tbtnCheckhtml");
    }
    std::vector<int> Lines() { return markers.MarkedLines(*main->Slots()->ActiveSource()); }
};

TEST(FindingMarkers, MarkersStandAtTheReportedLinesWithTheirKindsAndMessages) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty()) << "HTML Tidy is needed";
    Checked run;
    TMemoSource& doc = run.Open("page.html", kPage);
    run.Validate();

    EXPECT_EQ(run.Lines(), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(run.markers.HasError(doc, 7));
    EXPECT_TRUE(run.markers.HasWarning(doc, 7));
    EXPECT_FALSE(run.markers.HasError(doc, 8));
    EXPECT_TRUE(run.markers.HasWarning(doc, 8));
    EXPECT_EQ(run.markers.MessagesAt(doc, 7).toStdString(),
              "line 8 column 1 - Error: <foo> is not recognized!\n"
              "line 8 column 1 - Warning: discarding unexpected <foo>\n"
              "line 8 column 9 - Warning: discarding unexpected </foo>");
    EXPECT_EQ(run.markers.MessagesAt(doc, 6).toStdString(), "");
    // The report pane is as it always was.
    EXPECT_TRUE(run.main->ResultsPane()->toPlainText().contains("<img> lacks \"alt\""));
}

// Resting the mouse on a marked line's text, or on its marker, shows the line's messages as
// written (a tag in them is not taken for rich text).
TEST(FindingMarkers, HoveringTheLineOrItsMarkerShowsTheMessages) {
    Checked run;
    run.Open("page.html", kPage);
    run.Validate();
    TDCMemo* view = run.main->View();
    const long lineStart = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 8UL);
    const int y = static_cast<int>(
        view->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, lineStart));
    const int textX = static_cast<int>(
        view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, lineStart + 3));
    for (const int x : {textX, 20}) {  // 20: in the margin right of the gutter
        QToolTip::hideText();
        emit view->SCN_DWELLSTART(-1, x, y + 2);
        EXPECT_TRUE(test::WaitFor([] { return QToolTip::isVisible(); })) << x;
        EXPECT_EQ(QToolTip::text(),
                  PlainToolTip("line 9 column 1 - Warning: <img> lacks \"alt\" attribute"))
            << x;
    }
    QToolTip::hideText();
    EXPECT_TRUE(test::WaitFor([] { return !QToolTip::isVisible(); }));
    const long plain = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 6UL);
    emit view->SCN_DWELLSTART(-1, textX,
                              static_cast<int>(view->SendScintilla(
                                  QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, plain)) +
                                  2);
    // The dwell is answered as it is emitted: a tool tip would be showing now.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
}

// F8 goes through the findings (several on a line too) to tidy's line and column and round to
// the first, Shift+F8 back; the status bar counts the findings and shows each one's message.
TEST(FindingMarkers, F8AndShiftF8StepThroughTheFindingsInOrder) {
    Checked run;
    TMemoSource& doc = run.Open("page.html", kPage);
    run.Validate();
    doc.SetCaret(0, 0);
    const char* const foo = "line 8 column 1 - Error: <foo> is not recognized!";
    const char* const discard = "line 8 column 1 - Warning: discarding unexpected <foo>";
    const char* const end = "line 8 column 9 - Warning: discarding unexpected </foo>";
    const char* const alt = "line 9 column 1 - Warning: <img> lacks \"alt\" attribute";
    const char* const table = "line 10 column 1 - Warning: trimming empty <table>";
    const struct {
        Qt::KeyboardModifiers modifiers;
        int line, column, index;
        const char* message;
    } steps[] = {
        {Qt::NoModifier, 7, 0, 1, foo},      {Qt::NoModifier, 7, 0, 2, discard},
        {Qt::NoModifier, 7, 8, 3, end},      {Qt::NoModifier, 8, 0, 4, alt},
        {Qt::NoModifier, 9, 0, 5, table},    {Qt::NoModifier, 7, 0, 1, foo},
        {Qt::ShiftModifier, 9, 0, 5, table}, {Qt::ShiftModifier, 8, 0, 4, alt},
        {Qt::ShiftModifier, 7, 8, 3, end},   {Qt::ShiftModifier, 7, 0, 2, discard},
        {Qt::ShiftModifier, 7, 0, 1, foo},
    };
    ASSERT_EQ(run.markers.FindingCount(doc), 5);
    for (const auto& step : steps) {
        QTest::keyClick(run.main->View(), Qt::Key_F8, step.modifiers);
        EXPECT_EQ(doc.CaretLine(), step.line) << step.message;
        EXPECT_EQ(doc.CaretColumn(), step.column) << step.message;
        EXPECT_EQ(
            run.main->StatusBar()->PanelText(2),
            QStringLiteral("finding %1 of 5: %2").arg(step.index).arg(QLatin1String(step.message)));
    }
    // From elsewhere, F8 goes to the first finding after the caret.
    doc.SetCaret(7, 4);
    QTest::keyClick(run.main->View(), Qt::Key_F8);
    EXPECT_EQ(doc.CaretColumn(), 8);
    EXPECT_EQ(run.main->StatusBar()->PanelText(2),
              QStringLiteral("finding 3 of 5: ") + QLatin1String(end));
}

// Tidy counts a tab to the next multiple of eight columns; the caret goes to the character it
// means.
TEST(FindingMarkers, F8GoesToTheCharacterTidysColumnMeans) {
    Checked run;
    TMemoSource& doc =
        run.Open("tabs.html",
                 "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n"
                 "\t\t<p>a <foo>x</foo></p>\n</body>\n</html>\n");
    run.Validate();
    doc.SetCaret(0, 0);
    QTest::keyClick(run.main->View(), Qt::Key_F8);
    ASSERT_EQ(doc.CaretLine(), 6) << run.main->StatusBar()->PanelText(2).toStdString();
    EXPECT_EQ(doc.LineText(6).mid(doc.CaretColumn(), 5).toStdString(), "<foo>");
    EXPECT_TRUE(run.main->StatusBar()->PanelText(2).contains("line 7 column 22"));
}

// The finding's message stays while the caret is on its line and goes when it leaves it.
TEST(FindingMarkers, TheMessageGoesWhenTheCaretLeavesTheLine) {
    Checked run;
    TMemoSource& doc = run.Open("page.html", kPage);
    run.Validate();
    doc.SetCaret(0, 0);
    TDCMemo* view = run.main->View();
    QTest::keyClick(view, Qt::Key_F8);
    const QString shown = run.main->StatusBar()->PanelText(2);
    ASSERT_TRUE(shown.startsWith("finding 1 of 5")) << shown.toStdString();
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(run.main->StatusBar()->PanelText(2), shown);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(run.main->StatusBar()->PanelText(2), QString());
    // Another message written since stays.
    QTest::keyClick(view, Qt::Key_F8);
    run.main->StatusBar()->SetPanelText(2, "page.html saved...");
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(run.main->StatusBar()->PanelText(2).toStdString(), "page.html saved...");
}

// The keys of the commands added to the editor (F8, Shift+F8, Ctrl+M, the keys that work the
// completion list) do not mark the document modified, and Validate HTML still runs after
// them; every other key marks it, as always, and so do these keys with the commands off.
TEST(FindingMarkers, AddedCommandsKeysDoNotMarkTheDocument) {
    const auto pressed = [](TDCMemo* view, const std::function<void(TDCMemo*)>& press) {
        press(view);
        QCoreApplication::processEvents();
    };
    const struct {
        const char* what;
        std::function<void(TDCMemo*)> press;
        bool marks;
    } keys[] = {
        {"F8", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_F8); }, false},
        {"Shift+F8", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_F8, Qt::ShiftModifier); }, false},
        {"Ctrl+M", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_M, Qt::ControlModifier); }, false},
        {"Shift", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_Shift); }, true},
        {"Ctrl", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_Control); }, true},
        {"Shift+F3", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_F3, Qt::ShiftModifier); }, true},
        {"Ctrl+Right", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_Right, Qt::ControlModifier); },
         true},
        {"Down", [](TDCMemo* v) { QTest::keyClick(v, Qt::Key_Down); }, true},
    };
    for (const bool on : {true, false}) {
        for (const auto& key : keys) {
            Checked run;
            if (!on) {
                run.main->ApplyEditorAssist(kAssistOff);
            }
            TMemoSource& doc = run.Open("page.html", kPage);
            doc.SetCaret(7, 2);
            ASSERT_FALSE(doc.IsModified());
            pressed(run.main->View(), key.press);
            EXPECT_EQ(doc.IsModified(), key.marks || !on) << key.what << (on ? "" : " (help off)");
            if (on && !key.marks) {
                run.Validate();
                EXPECT_EQ(run.Lines(), (std::vector<int>{7, 8, 9})) << key.what;
            }
            run.main->ApplyEditorAssist(EditorAssist{});
        }
    }
    // The keys that work an open completion list.
    Checked run;
    TMemoSource& doc = run.Open("page.html", kPage);
    doc.SetCaret(6, 0);
    QTest::keyClicks(run.main->View(), "<input ");
    ASSERT_NE(run.main->View()->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE), 0);
    doc.SetModified(false);  // as if saved with the list open
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Escape}) {
        QTest::keyClick(run.main->View(), key);
        EXPECT_FALSE(doc.IsModified()) << key;
    }
    EXPECT_EQ(run.main->View()->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE), 0);
}

// An inserted line moves the markers below it; the next run replaces them all.
TEST(FindingMarkers, MarkersFollowTheTextAndAreReplacedAtTheNextRun) {
    Checked run;
    TMemoSource& doc = run.Open("page.html", kPage);
    run.Validate();
    doc.SetCaret(1, 0);
    doc.InsertText("<!-- a note -->");
    doc.SplitLine();
    EXPECT_EQ(run.Lines(), (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(run.markers.HasError(doc, 8));
    EXPECT_TRUE(run.markers.MessagesAt(doc, 9).contains("lacks \"alt\""));

    // Saved without the faulty lines: the second run leaves no marker behind.
    doc.SetText(
        "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");
    run.prompts.answers.clear();
    ASSERT_TRUE(run.main->Files()->SaveDocument());
    run.Validate();
    EXPECT_EQ(run.Lines(), std::vector<int>{});
    QTest::keyClick(run.main->View(), Qt::Key_F8);
    EXPECT_EQ(run.main->StatusBar()->PanelText(2).toStdString(), "No findings in this document");
    EXPECT_EQ(run.markers.FindingCount(doc), 0);
}

// A marked line joined to the one above (Backspace at its start) takes its messages there,
// after that line's own; the lines below keep theirs.
TEST(FindingMarkers, AJoinedLineTakesItsMessagesToTheLineAbove) {
    Checked run;
    TMemoSource& doc = run.Open("page.html", kPage);
    run.Validate();
    const QString seventh = run.markers.MessagesAt(doc, 7);
    const QString ninth = run.markers.MessagesAt(doc, 9);
    ASSERT_FALSE(seventh.isEmpty());
    doc.SetCaret(8, 0);
    QTest::keyClick(run.main->View(), Qt::Key_Backspace);
    ASSERT_EQ(doc.LineCount(), 12);
    EXPECT_EQ(run.Lines(), (std::vector<int>{7, 8}));
    EXPECT_EQ(
        run.markers.MessagesAt(doc, 7).toStdString(),
        (seventh + "\nline 9 column 1 - Warning: <img> lacks \"alt\" attribute").toStdString());
    EXPECT_EQ(run.markers.MessagesAt(doc, 8), ninth);
    EXPECT_EQ(run.markers.MessagesAt(doc, 9), QString());
}

// A new text in the document (another file read into its slot, the file read again after a
// change on disk, the whole text replaced) takes the old findings away instead of piling them
// onto its first line.
TEST(FindingMarkers, ANewTextTakesTheOldFindingsAway) {
    const struct {
        const char* name;
        std::function<void(TMemoSource&)> replace;
    } cases[] = {
        {"read", [](TMemoSource& doc) { doc.LoadUtf8("<p>new</p>\n", LineBreak::LF); }},
        {"reloaded", [](TMemoSource& doc) { doc.ReloadUtf8("<p>new</p>\n", LineBreak::LF); }},
        {"replaced", [](TMemoSource& doc) { doc.SetText("<p>new</p>\n"); }},
        {"cleared", [](TMemoSource& doc) { doc.ClearAll(); }},
    };
    for (const auto& c : cases) {
        Checked run;
        TMemoSource& doc = run.Open("page.html", kPage);
        run.Validate();
        ASSERT_EQ(run.Lines(), (std::vector<int>{7, 8, 9})) << c.name;
        c.replace(doc);
        EXPECT_EQ(run.Lines(), std::vector<int>{}) << c.name;
        EXPECT_EQ(run.markers.MessagesAt(doc, 0), QString()) << c.name;
    }
}

// Each document keeps the markers of its own check; switching tabs shows each one's own.
TEST(FindingMarkers, EachDocumentKeepsItsOwnFindings) {
    Checked run;
    run.Open("first.html", kPage);
    const int first = run.main->Slots()->ActiveTab();
    run.Validate();
    run.Open("second.html",
             "<html><head><title>t</title></head><body>\n<center>x</center>\n"
             "</body></html>\n");
    const int second = run.main->Slots()->ActiveTab();
    ASSERT_NE(first, second);
    EXPECT_EQ(run.Lines(), std::vector<int>{});  // not checked yet
    run.Validate();
    EXPECT_EQ(run.Lines(), (std::vector<int>{0, 1}));
    run.main->TabBar()->setCurrentIndex(first);
    ASSERT_EQ(run.main->Slots()->ActiveTab(), first);
    EXPECT_EQ(run.Lines(), (std::vector<int>{7, 8, 9}));
    run.main->TabBar()->setCurrentIndex(second);
    EXPECT_EQ(run.Lines(), (std::vector<int>{0, 1}));
}

// Closing a checked document to the left of another checked one: the documents move down a
// slot, and the one left shows its own messages, in the tool tip too, never the closed one's.
TEST(FindingMarkers, ClosingADocumentLeavesTheOthersTheirOwnMessages) {
    Checked run;
    run.Open("first.html", kPage);
    const int first = run.main->Slots()->ActiveTab();
    run.Validate();
    TMemoSource& second = run.Open("second.html",
                                   "<html><head><title>t</title></head><body>\n<p foo=\"1\">x</p>\n"
                                   "</body></html>\n");
    run.Validate();
    ASSERT_EQ(run.Lines(), (std::vector<int>{0, 1}));
    const QString own = run.markers.MessagesAt(second, 1);
    ASSERT_EQ(own.toStdString(), "line 2 column 1 - Warning: <p> proprietary attribute \"foo\"");

    const int tabs = run.main->Slots()->TabCount();
    run.main->Slots()->Activate(first);
    run.main->Files()->CloseDocument();  // unmodified: nothing is asked
    ASSERT_EQ(run.main->Slots()->TabCount(), tabs - 1);
    run.main->Slots()->Activate(first);  // the second document, moved down into its slot
    TMemoSource& left = *run.main->Slots()->ActiveSource();
    ASSERT_TRUE(left.Text().contains("foo=")) << left.Text().toStdString();
    EXPECT_EQ(run.Lines(), (std::vector<int>{0, 1}));
    EXPECT_EQ(run.markers.MessagesAt(left, 0).toStdString(),
              "line 1 column 1 - Warning: missing <!DOCTYPE> declaration");
    EXPECT_EQ(run.markers.MessagesAt(left, 1), own);

    TDCMemo* view = run.main->View();
    const long lineStart = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
    QToolTip::hideText();
    emit view->SCN_DWELLSTART(-1,
                              static_cast<int>(view->SendScintilla(
                                  QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, lineStart + 2)),
                              static_cast<int>(view->SendScintilla(
                                  QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, lineStart)) +
                                  2);
    ASSERT_TRUE(test::WaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), PlainToolTip(own));
    QToolTip::hideText();
}

// Switched off in the preferences: no margin, no markers, no F8 item, and the report pane as
// always.
TEST(FindingMarkers, OffPlacesNothing) {
    Checked run;
    EditorAssist assist;
    assist.markFindings = false;
    run.main->ApplyEditorAssist(assist);
    run.Open("page.html", kPage);
    run.Validate();
    EXPECT_EQ(run.Lines(), std::vector<int>{});
    EXPECT_FALSE(run.main->View()->FindingsMargin());
    EXPECT_FALSE(run.main->Action("mnuNextFinding1")->isVisible());
    EXPECT_TRUE(run.main->ResultsPane()->toPlainText().contains("<foo> is not recognized"));
    run.main->ApplyEditorAssist(EditorAssist{});
}

}  // namespace
}  // namespace tw
