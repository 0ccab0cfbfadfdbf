// The editor view's look as the program writes it: font, background, gutter, line numbers,
// scroll width and word wrap, kept when the view switches documents.
#include <gtest/gtest.h>

#include <QAccessible>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

long Sci(TDCMemo& v, unsigned int msg, unsigned long w = 0, long l = 0) {
    return v.SendScintilla(msg, w, l);
}

QColor Colour(long bgr) {
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

// Out of the box: "Courier New" 13 pixels, black on white, a white gutter with a silver line,
// no line numbers; the same after switching to another document.
TEST(AdapterLook, DefaultLookSurvivesSwitching) {
    AdapterWindow w;
    EXPECT_EQ(w.view->objectName(), QStringLiteral("DCMemo1"));
    EXPECT_EQ(w.view->EditorFont().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w.view->EditorFont().pixelSize(), 13);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        char family[64] = {};
        w.view->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT,
                              static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT),
                              static_cast<void*>(family));
        EXPECT_STREQ(family, "Courier New");
        const long size = Sci(*w.view, QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                              QsciScintillaBase::STYLE_DEFAULT);
        const double points = 13 * 72.0 / w.view->logicalDpiY();
        EXPECT_NEAR(size / 100.0, points, 0.01);
        EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_STYLEGETBACK, 0)), QColor(Qt::white));
        EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_STYLEGETFORE, 0)), QColor(Qt::black));
        EXPECT_EQ(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);  // numbers
        EXPECT_GT(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINWIDTHN, 1), 0);  // gutter
        EXPECT_EQ(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINWIDTHN, 2), 1);  // its line
        EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINBACKN, 1)),
                  QColor(Qt::white));
        EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINBACKN, 2)),
                  QColor(0xC0, 0xC0, 0xC0));
        w.view->AttachSource(w.hidden);
    }
}

// The look setters reach the control, also after a switch of documents.
TEST(AdapterLook, SettersChangeTheControl) {
    AdapterWindow w;
    QFont big(QStringLiteral("Courier New"));
    big.setPixelSize(20);
    w.view->SetEditorFont(big);
    w.view->SetColor(QColor(0xFF, 0xFF, 0xE0));
    w.view->SetDrawGutter(false);
    w.view->SetLineNumbers(true);
    w.view->SetWordWrap(true);
    w.view->SetHorzMaxPos(100);
    w.view->AttachSource(w.hidden);

    const long size = Sci(*w.view, QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                          QsciScintillaBase::STYLE_DEFAULT);
    EXPECT_NEAR(size / 100.0, 20 * 72.0 / w.view->logicalDpiY(), 0.01);
    EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_STYLEGETBACK, 0)),
              QColor(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINWIDTHN, 1), 0);
    EXPECT_EQ(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINWIDTHN, 2), 0);
    EXPECT_GT(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
    EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_STYLEGETFORE,
                         QsciScintillaBase::STYLE_LINENUMBER)),
              QColor(Qt::gray));
    EXPECT_EQ(w.view->wrapMode(), QsciScintilla::WrapWord);
    const long column =
        w.view->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                              static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), "W");
    EXPECT_GE(Sci(*w.view, QsciScintillaBase::SCI_GETSCROLLWIDTH), 100 * column);

    w.view->SetDrawGutter(true);
    w.view->SetGutterBrushColor(QColor(Qt::yellow));
    w.view->SetGutterLineColor(QColor(Qt::blue));
    EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINBACKN, 1)), QColor(Qt::yellow));
    EXPECT_EQ(Colour(Sci(*w.view, QsciScintillaBase::SCI_GETMARGINBACKN, 2)), QColor(Qt::blue));
}

// The view edits with the program's settings: UTF-8, tab width 8 with spaces, no automatic
// indentation, virtual space for the user too.
TEST(AdapterLook, EditingSettings) {
    AdapterWindow w;
    w.view->AttachSource(w.hidden);
    EXPECT_TRUE(w.view->isUtf8());
    EXPECT_EQ(w.view->tabWidth(), 8);
    EXPECT_FALSE(w.view->indentationsUseTabs());
    EXPECT_FALSE(w.view->autoIndent());
    EXPECT_EQ(
        Sci(*w.view, QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS),
        QsciScintillaBase::SCVS_USERACCESSIBLE | QsciScintillaBase::SCVS_RECTANGULARSELECTION);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Without assistive technology the view carries a plain accessible object: QScintilla's own
// counts the characters up to the caret on every caret move, which makes typing in a huge
// file slow.
TEST(AdapterLook, ViewHasPlainAccessibleObject) {
    AdapterWindow w;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
}

// A scroll width chosen before the view is first shown (as at start-up) takes effect when it
// shows, in columns of the font the view has by then.
TEST(AdapterLook, ScrollWidthChosenBeforeTheFirstShow) {
    QWidget window;
    auto* view = new TDCMemo(&window);
    view->SetHorzMaxPos(40);
    QFont big(QStringLiteral("Courier New"));
    big.setPixelSize(24);
    view->SetEditorFont(big);
    window.show();
    const long column =
        view->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                            static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), "W");
    EXPECT_EQ(view->HorzMaxPos(), 40);
    EXPECT_EQ(Sci(*view, QsciScintillaBase::SCI_GETSCROLLWIDTH), 40 * column);
}

}  // namespace
}  // namespace tw::test
