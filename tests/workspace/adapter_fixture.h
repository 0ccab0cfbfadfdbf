#pragma once
// A real editor view shown offscreen with two buffers: one attached to the view, one not.
// Buffers are written and read in a small notation: lines joined by "\n", "|" the caret,
// "^" the other end of a marked block, "~" one column of space beyond the line end (before
// the caret or the block end only).

#include <QString>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "workspace/editor/EditorAdapter.h"

namespace tw::test {

struct AdapterWindow {
    std::unique_ptr<QWidget> window;
    TDCMemo* view = nullptr;
    TMemoSource* shown = nullptr;   // attached to the view
    TMemoSource* hidden = nullptr;  // never attached

    AdapterWindow() : window(std::make_unique<QWidget>()) {
        window->resize(640, 400);
        view = new TDCMemo(window.get());
        view->resize(640, 400);
        shown = new TMemoSource(view, QStringLiteral("MemoSource1"), window.get());
        hidden = new TMemoSource(view, QStringLiteral("MemoSource2"), window.get());
        view->AttachSource(shown);
        window->show();
    }
    TMemoSource& source(bool attached) { return attached ? *shown : *hidden; }
};

// Loads `notation` into `source` (line breaks LF, modified flag clear) and sets caret / block.
inline void Put(TMemoSource& source, const QString& notation) {
    QString text;
    int line = 0, col = 0;
    int caretLine = 0, caretCol = 0, anchorLine = -1, anchorCol = 0;
    for (const QChar c : notation) {
        if (c == u'|') {
            caretLine = line;
            caretCol = col;
        } else if (c == u'^') {
            anchorLine = line;
            anchorCol = col;
        } else if (c == u'~') {
            ++col;
        } else {
            text += c;
            if (c == u'\n') {
                ++line;
                col = 0;
            } else {
                ++col;
            }
        }
    }
    source.LoadUtf8(text.toUtf8(), LineBreak::LF);
    if (anchorLine >= 0) {
        source.SetBlock(anchorLine, anchorCol, caretLine, caretCol);
    } else {
        source.SetCaret(caretLine, caretCol);
    }
}

// The buffer in the notation: its text with "\n" for every break, caret, block and virtual
// columns marked.
inline QString Show(const TMemoSource& source) {
    const int caretLine = source.CaretLine(), caretCol = source.CaretColumn();
    int anchorLine = -1, anchorCol = 0;
    if (source.HasBlock()) {
        anchorLine = source.AnchorLine();
        anchorCol = source.AnchorColumn();
    }
    QString out;
    const int lines = source.LineCount();
    for (int l = 0; l < lines; ++l) {
        if (l > 0) {
            out += u'\n';
        }
        const QString text = source.LineText(l);
        struct Mark {
            int col;
            QChar c;
        };
        QList<Mark> marks;
        if (l == caretLine) {
            marks << Mark{caretCol, u'|'};
        }
        if (l == anchorLine) {
            marks << Mark{anchorCol, u'^'};
        }
        std::sort(marks.begin(), marks.end(),
                  [](const Mark& a, const Mark& b) { return a.col > b.col; });
        QString shownLine = text;
        int longest = static_cast<int>(text.size());
        for (const Mark& m : marks) {
            longest = std::max(longest, m.col);
        }
        shownLine += QString(longest - text.size(), u'~');
        for (const Mark& m : marks) {
            shownLine.insert(m.col, m.c);
        }
        out += shownLine;
    }
    return out;
}

}  // namespace tw::test
