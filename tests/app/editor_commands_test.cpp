// The Edit and Search commands, printing, the editor font, word wrap and line numbers, through
// the real main window offscreen: the real buttons and menu items, the real find, replace and
// go-to-line dialogs, then the document's exact text and caret.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tests/workspace/adapter_fixture.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/EditorCommands.h"
#include "workspace/documents/SearchDialogs.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw::test {
namespace {

const QString kBlockError = QStringLiteral("Tried to search marked block but it is invalid");
const QColor kSilver(0xC0, 0xC0, 0xC0);

class EditorCommands : public ::testing::Test {
  protected:
    void SetUp() override { main = StartProgram(); }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            main->Source(i)->SetModified(false);  // nothing to ask on the way out
        }
    }
    TMemoSource& doc() { return *main->View()->MemoSource(); }
    TEditorCommands& commands() { return *main->EditorCommands(); }

    ScriptedPrompts& prompts = InstallScriptedPrompts();
    std::unique_ptr<TForm1> main;
};

// --- the plain commands ---

struct CommandCase {
    const char* name;
    const char* action;
    const char* before;
    const char* clipboardBefore;
    const char* typed;  // put in with InsertText before the command (for undo and redo)
    const char* after;
    const char* clipboardAfter;
};

const CommandCase kCommands[] = {
    {"undo takes back the last insertion", "tbtnUndo", "ab|", "", "cd", "ab|", ""},
    {"redo puts it back", "mnuRedo1", "ab|", "", "cd", "abcd|", ""},  // after one undo
    {"cut the block", "tbtnCut", "a^bc|d", "old", "", "a|d", "bc"},
    {"cut without a block changes nothing", "mnuCut1", "ab|c", "old", "", "ab|c", "old"},
    {"copy the block", "tbtnCopy", "a^bc|d", "old", "", "a^bc|d", "bc"},
    {"copy without a block changes nothing", "mnuCopy1", "ab|c", "old", "", "ab|c", "old"},
    {"paste at the caret", "tbtnPaste", "a|b", "XY", "", "aXY|b", "XY"},
    {"paste over the block", "mnuPaste1", "a^bc|d", "XY", "", "aXY|d", "XY"},
    {"delete the block", "mnuDelete1", "a^b\nc|d", "old", "", "a|d", "old"},
    {"delete without a block changes nothing", "mnuDelete1", "ab|c", "old", "", "ab|c", "old"},
    {"select all marks the text, caret at its end", "mnuSelectAll1", "ab\n|cd", "", "", "^ab\ncd|",
     ""},
};

TEST_F(EditorCommands, EachCommandChangesTextAndCaretExactly) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        Put(doc(), QString::fromUtf8(c.before));
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboardBefore));
        if (*c.typed) {
            doc().InsertText(QString::fromUtf8(c.typed));
            if (QLatin1String(c.action) == QLatin1String("mnuRedo1")) {
                Click(*main, "mnuUndo1");
            }
        }
        Click(*main, c.action);
        EXPECT_EQ(Show(doc()).toStdString(), c.after);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboardAfter);
    }
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// --- find ---

// The options of a search dialog as a row of a table sets them.
struct Options {
    bool caseSensitive = false, wholeWords = false, regex = false, backward = false,
         selectedText = false, entireScope = false;
};

void SetOptions(TSearchOptions& o, const Options& want) {
    o.ckCaseSensitive->setChecked(want.caseSensitive);
    o.ckWholeWords->setChecked(want.wholeWords);
    o.ckRegularExpression->setChecked(want.regex);
    (want.backward ? o.radioBackward : o.radioForward)->setChecked(true);
    (want.selectedText ? o.radioSelectedText : o.radioGlobal)->setChecked(true);
    (want.entireScope ? o.radioEntireScope : o.radioFromCursor)->setChecked(true);
}

struct FindCase {
    const char* name;
    const char* before;
    const char* text;
    Options options;
    const char* after;
    QStringList messages;
};

const FindCase kFinds[] = {
    {"from the caret, ignoring case", "<HEAD>|\n</head>", "</HEAD>", {}, "<HEAD>\n^</head>|", {}},
    {"not found", "ab|c", "zz", {}, "ab|c", {"Search string 'zz' not found"}},
    {"a match before the caret is not found from the caret",
     "abc\n|x",
     "abc",
     {},
     "abc\n|x",
     {"Search string 'abc' not found"}},
    {"entire scope starts at the top", "abc\n|x", "abc", {.entireScope = true}, "^abc|\nx", {}},
    {"case sensitive", "|Ab ab", "ab", {.caseSensitive = true}, "Ab ^ab|", {}},
    {"whole words", "|cart car", "car", {.wholeWords = true}, "cart ^car|", {}},
    {"backward, caret at the match start", "car car|", "car", {.backward = true}, "car |car^", {}},
    {"regular expression", "|a1 b22", "b[0-9]+", {.regex = true}, "a1 ^b22|", {}},
    {"selected text: only inside the block",
     "ab ^x ab| ab",
     "ab",
     {.selectedText = true},
     "ab x ^ab| ab",
     {}},
    {"selected text without a block is an error",
     "ab|c",
     "b",
     {.selectedText = true},
     "ab|c",
     {kBlockError}},
};

// The find dialog, its OK pressed: the match is marked with the caret after it, or the notice
// says why not; nothing is thrown and no general error box appears.
TEST_F(EditorCommands, FindDialogSearchesWithItsOptions) {
    for (const FindCase& c : kFinds) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        Put(doc(), QString::fromUtf8(c.before));
        Click(*main, "tbtnFind");
        TFindDialog* dialog = commands().FindDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        dialog->cboFindText->setEditText(QString::fromUtf8(c.text));
        SetOptions(*dialog->Options(), c.options);
        EXPECT_NO_THROW(dialog->rbtnOkay->click());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Show(doc()).toStdString(), c.after);
        EXPECT_EQ(prompts.texts("message"), c.messages);
        EXPECT_EQ(prompts.count("error"), 0);
    }
}

// The dialog offers the word at the caret, keeps its options, and Cancel searches nothing.
TEST_F(EditorCommands, FindDialogOffersTheWordAtTheCaretAndCancelDoesNothing) {
    Put(doc(), "one tw|o three");
    Click(*main, "mnuFind1");
    TFindDialog* dialog = commands().FindDialog();
    EXPECT_EQ(dialog->cboFindText->currentText(), "two");
    dialog->Options()->ckCaseSensitive->setChecked(true);
    dialog->rbtnCancel->click();
    EXPECT_EQ(Show(doc()), "one tw|o three");
    EXPECT_FALSE(main->View()->Search().caseSensitive);

    dialog->cboFindText->setEditText("");
    EXPECT_FALSE(dialog->rbtnOkay->isEnabled());  // nothing to find
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Find Next repeats the dialog's search from the caret until there is no match left; before
// any search it opens the dialog.
TEST_F(EditorCommands, FindNextRepeatsTheLastSearch) {
    Put(doc(), "|ab ab\nab");
    Click(*main, "mnuFindNext1");
    TFindDialog* dialog = commands().FindDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    dialog->cboFindText->setEditText("ab");
    dialog->rbtnOkay->click();
    EXPECT_EQ(Show(doc()), "^ab| ab\nab");
    Click(*main, "mnuFindNext1");
    EXPECT_EQ(Show(doc()), "ab ^ab|\nab");
    Click(*main, "mnuFindNext1");
    EXPECT_EQ(Show(doc()), "ab ab\n^ab|");
    Click(*main, "mnuFindNext1");
    EXPECT_EQ(Show(doc()), "ab ab\n^ab|");
    EXPECT_EQ(prompts.texts("message"), QStringList{"Search string 'ab' not found"});
}

// Find Next with the marked block as scope and no block marked: the search's error is shown
// where "not found" is, as a message; no exception reaches Qt and no general error box
// appears. The key F3 takes the same road as the menu.
TEST_F(EditorCommands, FindNextWithBlockScopeAndNoBlockShowsTheError) {
    Put(doc(), "|ab ab");
    Click(*main, "tbtnFind");
    commands().FindDialog()->cboFindText->setEditText("ab");
    commands().FindDialog()->rbtnOkay->click();
    doc().SetCaret(0, 0);
    main->View()->Search().scope = SearchSettings::Scope::MarkedBlock;

    EXPECT_NO_THROW(Click(*main, "mnuFindNext1"));
    main->activateWindow();
    main->View()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return main->View()->hasFocus(); }));
    EXPECT_NO_THROW(QTest::keyClick(main->View(), Qt::Key_F3));
    EXPECT_EQ(Show(doc()), "|ab ab");
    ASSERT_EQ(prompts.shown.size(), 2);
    for (const Shown& shown : prompts.shown) {
        EXPECT_EQ(shown.what, "message");
        EXPECT_EQ(shown.text, kBlockError);
        EXPECT_EQ(shown.kind, BoxKind::Error);
    }
    EXPECT_TRUE(prompts.takeErrors().isEmpty());
}

// --- replace ---

struct ReplaceCase {
    const char* name;
    const char* before;
    const char* text;
    const char* with;
    Options options;
    bool prompt;
    bool all;
    QList<Answer> answers;
    const char* after;
    QStringList messages;
    const char* status;
};

const ReplaceCase kReplaces[] = {
    {"OK replaces the next match",
     "a|b ab",
     "b",
     "XY",
     {},
     false,
     false,
     {},
     "aXY| ab",
     {},
     "1 occurrence replaced"},
    {"Replace All from the caret",
     "b a|b ab",
     "b",
     "XY",
     {},
     false,
     true,
     {},
     "b aXY aXY|",
     {},
     "2 occurrences replaced"},
    {"Replace All of the entire scope",
     "b a|b",
     "b",
     "b",
     {.entireScope = true},
     false,
     true,
     {},
     "b ab|",
     {},
     "2 occurrences replaced"},
    {"a replacement holding the text does not loop",
     "|aa",
     "a",
     "aa",
     {},
     false,
     true,
     {},
     "aaaa|",
     {},
     "2 occurrences replaced"},
    {"prompt: yes, no, yes",
     "|x x x",
     "x",
     "y",
     {},
     true,
     true,
     {Answer::Yes, Answer::No, Answer::Yes},
     "y x y|",
     {},
     "2 occurrences replaced"},
    {"prompt: cancel stops",
     "|x x x",
     "x",
     "y",
     {},
     true,
     true,
     {Answer::Yes, Answer::Cancel},
     "y ^x| x",
     {},
     "1 occurrence replaced"},
    {"regular expression groups",
     "|ann@x bob@y",
     "([a-z]+)@",
     "<\\1>",
     {.regex = true},
     false,
     true,
     {},
     "<ann>x <bob>|y",
     {},
     "2 occurrences replaced"},
    {"only inside the marked block",
     "x ^x x| x",
     "x",
     "y",
     {.selectedText = true},
     false,
     true,
     {},
     "x y y| x",
     {},
     "2 occurrences replaced"},
    {"not found",
     "ab|",
     "zz",
     "y",
     {},
     false,
     true,
     {},
     "ab|",
     {"Search string 'zz' not found"},
     ""},
    {"selected text without a block is an error",
     "ab|",
     "b",
     "y",
     {.selectedText = true},
     false,
     true,
     {},
     "ab|",
     {kBlockError},
     ""},
};

TEST_F(EditorCommands, ReplaceDialogReplacesWithItsOptions) {
    for (const ReplaceCase& c : kReplaces) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        main->StatusBar()->SetPanelText(2, QString());
        Put(doc(), QString::fromUtf8(c.before));
        Click(*main, "tbtnReplace");
        TReplaceDialog* dialog = commands().ReplaceDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog->cboFindText->setEditText(QString::fromUtf8(c.text));
        dialog->cboReplaceText->setEditText(QString::fromUtf8(c.with));
        SetOptions(*dialog->Options(), c.options);
        dialog->ckPrompt->setChecked(c.prompt);
        for (Answer a : c.answers) {
            prompts.answers.enqueue(a);
        }
        EXPECT_NO_THROW((c.all ? dialog->rbtnReplaceAll : dialog->rbtnOkay)->click());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Show(doc()).toStdString(), c.after);
        EXPECT_EQ(prompts.texts("message"), c.messages);
        EXPECT_EQ(prompts.count("ask"), c.answers.size());
        for (const QString& asked : prompts.texts("ask")) {
            EXPECT_EQ(asked, TEditorCommands::ReplaceQuestion(QString::fromUtf8(c.text)));
        }
        EXPECT_EQ(main->StatusBar()->PanelText(2).toStdString(), c.status);
    }
}

// Everything Replace All changed goes with one Undo.
TEST_F(EditorCommands, ReplaceAllIsOneUndoStep) {
    Put(doc(), "|a a a");
    Click(*main, "mnuReplace1");
    TReplaceDialog* dialog = commands().ReplaceDialog();
    dialog->cboFindText->setEditText("a");
    dialog->cboReplaceText->setEditText("bb");
    dialog->ckPrompt->setChecked(false);
    dialog->rbtnReplaceAll->click();
    EXPECT_EQ(doc().Text(), "bb bb bb");
    Click(*main, "tbtnUndo");
    EXPECT_EQ(doc().Text(), "a a a");
}

// --- go to line ---

// The dialog holds the caret's line counted from 1 and allows the lines there are; OK puts
// the caret at column 0 of the line chosen, Cancel leaves it.
TEST_F(EditorCommands, GoToLineDialog) {
    Put(doc(), "l1\nl2\nl3\nl|4\nl5");
    Click(*main, "mnuGotoLine1");
    TGoToLineDialog* dialog = commands().GoToLineDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->EditLine->value(), 4);
    EXPECT_EQ(dialog->EditLine->minimum(), 1);
    EXPECT_EQ(dialog->EditLine->maximum(), 5);
    dialog->EditLine->setValue(2);
    dialog->rbtnOkay->click();
    EXPECT_EQ(Show(doc()), "l1\n|l2\nl3\nl4\nl5");

    Click(*main, "mnuGotoLine1");
    EXPECT_EQ(dialog->EditLine->value(), 2);
    dialog->EditLine->setValue(5);
    dialog->rbtnCancel->click();
    EXPECT_EQ(Show(doc()), "l1\n|l2\nl3\nl4\nl5");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// --- print ---

QString PdfText(const QString& pdf) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(30000)) {
        return QStringLiteral("<pdftotext did not finish>");
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Printing goes through the print dialog to the view's printer: the page holds the
// document's text, in its syntax colours (the tags blue) on white paper.
TEST_F(EditorCommands, PrintWritesTheDocumentWithColours) {
    QTemporaryDir out;
    const QString pdf = out.filePath("page.pdf");
    main->View()->SetColor(QColor(Qt::yellow));  // the paper stays white all the same
    doc().SetText("<HTML>\n<BODY>Printed with Tagwright</BODY>\n</HTML>");
    QPrinter& printer = main->View()->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    prompts.printers.enqueue(true);
    Click(*main, "tbtnPrint");
    EXPECT_EQ(prompts.count("print"), 1);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("<BODY>Printed with Tagwright</BODY>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<HTML>")) << text.toStdString();

    // Rendered, the page shows blue tag letters and no yellow.
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf, out.filePath("p")});
    ASSERT_TRUE(render.waitForFinished(30000));
    QImage page(out.filePath("p-1.png"));
    ASSERT_FALSE(page.isNull());
    int blue = 0, yellow = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 100;
        }
    }
    EXPECT_GT(blue, 0);
    EXPECT_EQ(yellow, 0);
}

// Cancel in the print dialog prints nothing.
TEST_F(EditorCommands, PrintCancelledPrintsNothing) {
    QTemporaryDir out;
    const QString pdf = out.filePath("page.pdf");
    doc().SetText("text");
    main->View()->Printer().setOutputFormat(QPrinter::PdfFormat);
    main->View()->Printer().setOutputFileName(pdf);
    prompts.printers.enqueue(false);
    Click(*main, "mnuPrint1");
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A printer that cannot be written to is reported, not passed over.
TEST_F(EditorCommands, PrintToAnUnwritablePlaceIsReported) {
    doc().SetText("text");
    main->View()->Printer().setOutputFormat(QPrinter::PdfFormat);
    main->View()->Printer().setOutputFileName("/nonexistent-folder/page.pdf");
    prompts.printers.enqueue(true);
    Click(*main, "mnuPrint1");
    ASSERT_EQ(prompts.texts("message").size(), 1);
    EXPECT_TRUE(prompts.texts("message")[0].contains("/nonexistent-folder/page.pdf"));
}

// --- font ---

// Scripted font dialog answers that also press Apply: each font of `applied` is handed to the
// dialog's Apply callback (and `seen` notes the editor font right after), then `answer`.
class FontPrompts final : public Prompts {
  public:
    ScriptedPrompts inner;
    QList<QFont> applied;
    FontChoice answer;
    std::function<void()> afterApply;
    QFont initial;
    int asked = 0;

    void message(const QString& t, BoxKind k, const QString& ti) override {
        inner.message(t, k, ti);
    }
    Answer ask(const QString& t, Buttons b, BoxKind k, const QString& ti) override {
        return inner.ask(t, b, k, ti);
    }
    void error(const QString& t) override { inner.error(t); }
    QString openFile(const FileDialogSpec& s) override { return inner.openFile(s); }
    QString saveFile(const FileDialogSpec& s) override { return inner.saveFile(s); }
    QString chooseFolder(const QString& t, const QString& s) override {
        return inner.chooseFolder(t, s);
    }
    FontChoice chooseFont(const QFont& start, const QColor&,
                          const std::function<void(const QFont&)>& onApply) override {
        ++asked;
        initial = start;
        for (const QFont& font : applied) {
            onApply(font);
            if (afterApply) {
                afterApply();
            }
        }
        return answer;
    }
    std::optional<QColor> chooseColor(const QColor& c) override { return inner.chooseColor(c); }
    bool choosePrinter(QPrinter& p) override { return inner.choosePrinter(p); }
    std::optional<int> askInteger(const QString& t, const QString& l, int v, int mn,
                                  int mx) override {
        return inner.askInteger(t, l, v, mn, mx);
    }
    void beep() override { inner.beep(); }
};

FontPrompts& InstallFontPrompts() {
    auto prompts = std::make_unique<FontPrompts>();
    FontPrompts& ref = *prompts;
    Prompts::install(std::move(prompts));
    return ref;
}

QFont Font(const char* family, int points, bool bold = false) {
    QFont f{QLatin1String(family)};
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Apply shows the font at once; OK keeps the font chosen and stores it.
TEST_F(EditorCommands, FontApplyThenOkKeepsAndStoresTheFont) {
    FontPrompts& fonts = InstallFontPrompts();
    fonts.applied = {Font("Serif", 20)};
    QList<QFont> seen;
    fonts.afterApply = [&] { seen << main->View()->EditorFont(); };
    fonts.answer = {true, Font("Monospace", 11, true), QColor(Qt::red)};
    Click(*main, "mnuFont1");
    EXPECT_EQ(fonts.asked, 1);
    EXPECT_EQ(fonts.initial.family(), "MS Sans Serif");  // the dialog's own first font
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].family(), "Serif");
    EXPECT_EQ(seen[0].pointSize(), 20);
    const QFont now = main->View()->EditorFont();
    EXPECT_EQ(now.family(), "Monospace");
    EXPECT_EQ(now.pointSize(), 11);
    EXPECT_TRUE(now.bold());
    EXPECT_EQ(ReadSetting("Settings", "fontname"), "Monospace");
    EXPECT_EQ(ReadSetting("Settings", "fontsize"), "11");
    EXPECT_EQ(ReadSetting("Settings", "fontcolor"), "clRed");
    // The dialog starts from the last choice next time.
    EXPECT_EQ(commands().DialogFont().family(), "Monospace");
}

// Cancel takes back what Apply showed: the editor has the font it had when the dialog opened,
// and nothing is stored.
TEST_F(EditorCommands, FontCancelRestoresTheFontBeforeTheDialog) {
    FontPrompts& fonts = InstallFontPrompts();
    const QFont before = main->View()->EditorFont();
    fonts.applied = {Font("Serif", 20), Font("Sans", 9, true)};
    fonts.answer = {false, Font("Sans", 9, true), QColor(Qt::black)};
    Click(*main, "mnuFont1");
    EXPECT_EQ(main->View()->EditorFont(), before);
    EXPECT_EQ(main->View()->EditorFont().family(), "Courier New");
    EXPECT_EQ(main->View()->EditorFont().pixelSize(), 13);
    for (const char* key : {"fontname", "fontsize", "fontcolor"}) {
        EXPECT_EQ(ReadSetting("Settings", key), kNotAvailable) << key;
    }
    EXPECT_EQ(commands().DialogFont().family(), "MS Sans Serif");
}

// The colour the settings keep for the font: a colour constant name, else "$00BBGGRR".
TEST(FontColorText, NamedColoursByNameOthersAsNumbers) {
    EXPECT_EQ(ColorConstantText(Qt::black), "clBlack");
    EXPECT_EQ(ColorConstantText(QColor(0x80, 0, 0)), "clMaroon");
    EXPECT_EQ(ColorConstantText(QColor(0x12, 0x34, 0x56)), "$00563412");
}

// --- word wrap and line numbers ---

// Word wrap on limits horizontal scrolling to 50 columns, off allows 512; the check mark
// follows.
TEST_F(EditorCommands, WordWrapTogglesWithItsScrollWidth) {
    QAction* item = main->Action("mnuWordwrap1");
    TDCMemo* view = main->View();
    EXPECT_FALSE(view->WordWrap());
    EXPECT_FALSE(item->isChecked());
    Click(*main, "mnuWordwrap1");
    EXPECT_TRUE(view->WordWrap());
    EXPECT_EQ(view->wrapMode(), QsciScintilla::WrapWord);
    EXPECT_EQ(view->HorzMaxPos(), 50);
    EXPECT_TRUE(item->isChecked());
    Click(*main, "mnuWordwrap1");
    EXPECT_FALSE(view->WordWrap());
    EXPECT_EQ(view->wrapMode(), QsciScintilla::WrapNone);
    EXPECT_EQ(view->HorzMaxPos(), 512);
    EXPECT_FALSE(item->isChecked());
}

// Line numbers take the gutter's place; turned off, the gutter comes back white with a silver
// line, even when the stored drawgutter asked for a silver gutter.
TEST(EditorLineNumbers, ReplaceTheGutterAndComeBackWhite) {
    InstallScriptedPrompts();
    WriteSetting("Settings", "drawgutter", "y");
    auto main = StartProgram();
    TDCMemo* view = main->View();
    QAction* item = main->Action("LineNumbers1");
    EXPECT_EQ(view->GutterBrushColor(), kSilver);
    EXPECT_EQ(view->marginWidth(0), 0);

    Click(*main, "LineNumbers1");
    EXPECT_TRUE(view->LineNumbers());
    EXPECT_FALSE(view->DrawGutter());
    EXPECT_TRUE(item->isChecked());
    EXPECT_GT(view->marginWidth(0), 0);
    EXPECT_EQ(view->marginWidth(1), 0);

    Click(*main, "LineNumbers1");
    EXPECT_FALSE(view->LineNumbers());
    EXPECT_TRUE(view->DrawGutter());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(view->marginWidth(0), 0);
    EXPECT_GT(view->marginWidth(1), 0);
    EXPECT_EQ(view->GutterBrushColor(), QColor(Qt::white));
    EXPECT_EQ(view->GutterLineColor(), kSilver);
}

}  // namespace
}  // namespace tw::test
