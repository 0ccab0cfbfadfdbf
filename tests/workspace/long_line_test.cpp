// A minified page on one long line stays one whole, editable line in the shown view: keys go
// in at its end, the caret the status bar reads moves with every key, and undo takes the
// keys back out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

QString OneLinePage(int sections) {
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < sections; ++i) {
        page += QStringLiteral(
                    "<div id=\"sec%1\" class=\"section\"><p>payment tax quantity card "
                    "<i>product</i> total %1</p><% Response.Write \"row %1\" %></div>")
                    .arg(i);
    }
    return page;
}

TEST(LongLine, KeysAtTheEndOfAOneLinePageKeepItWholeAndMoveTheCaret) {
    AdapterWindow w;
    w.shown->SetParser(SyntaxParser::HTML);
    w.view->AttachSource(w.shown);
    const QString page = OneLinePage(2000);  // about 250 000 characters
    w.shown->LoadUtf8(page.toUtf8(), LineBreak::LF);
    w.view->setFocus();
    QCoreApplication::processEvents();

    int caretSignals = 0;
    QObject::connect(w.view, &TDCMemo::stateChanged, w.view, [&](int bits) {
        if (bits & kCaretMoved) {
            ++caretSignals;
        }
    });
    QTest::keyClick(w.view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.shown->CaretColumn(), page.size());
    QTest::keyClicks(w.view, QStringLiteral("<b>x"));
    QCoreApplication::processEvents();

    EXPECT_FALSE(w.view->isReadOnly());
    ASSERT_EQ(w.shown->LineCount(), 1);
    EXPECT_EQ(w.shown->LineText(0), page + QStringLiteral("<b>x"));
    EXPECT_EQ(w.shown->CaretLine(), 0);
    EXPECT_EQ(w.shown->CaretColumn(), page.size() + 4);
    EXPECT_EQ(caretSignals, 5);  // Ctrl+End and each of the four characters
    EXPECT_TRUE(w.shown->IsModified());

    w.shown->Undo();
    EXPECT_EQ(w.shown->LineText(0), page);
}

long PositionCache(TDCMemo& view) {
    return view.SendScintilla(QsciScintillaBase::SCI_GETPOSITIONCACHE);
}

// The view remembers the widths of many more runs of text once it shows a page with a long
// line, however the line came (loaded, or shown after loading in the background, or typed),
// and not before: an empty start and ordinary pages keep the small default.
TEST(LongLine, TheViewRemembersMoreRunsOnceItShowsALongLine) {
    AdapterWindow w;
    const long small = PositionCache(*w.view);
    w.shown->LoadUtf8(QByteArrayLiteral("<p>short</p>\n<p>lines</p>\n"), LineBreak::LF);
    w.shown->SetCaret(1, 3);
    EXPECT_EQ(w.shown->CaretColumn(), 3);
    EXPECT_EQ(PositionCache(*w.view), small);
    EXPECT_LT(small, 65536);

    // Loaded into the buffer the view does not show, then shown.
    w.hidden->LoadUtf8(OneLinePage(100).toUtf8(), LineBreak::LF);
    EXPECT_EQ(PositionCache(*w.view), small);
    w.view->AttachSource(w.hidden);
    EXPECT_EQ(PositionCache(*w.view), 65536);

    // A line made long by typing, in a fresh view, once its columns are asked for.
    AdapterWindow typed;
    typed.shown->InsertText(OneLinePage(100));
    EXPECT_EQ(typed.shown->CaretColumn(), OneLinePage(100).size());
    EXPECT_EQ(PositionCache(*typed.view), 65536);
}

}  // namespace
}  // namespace tw::test
