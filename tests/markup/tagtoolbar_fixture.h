#pragma once
// A tag toolbar over a real editor view with one attached buffer, and a small notation for
// documents with a caret: "ab|cd" is the line "abcd" with the caret after "ab"; lines are
// separated by "\n"; each "·" before the bar is a column of space beyond the line end (the
// caret stands there, the line holds no such space).

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "markup/TagToolbar.h"
#include "tests/support/Wait.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw::test {

// Every tag button that opens one of the program's windows, and the window it opens.
struct OpenerCase {
    const char* control;
    const char* window;
};
inline constexpr OpenerCase kOpenerCases[] = {
    {"tbtnNPWizard", "TfrmNPWizard"},
    {"btnAnchor", "TfrmAnchor"},
    {"tbtnInsertImage", "TfrmInsertImage"},
    {"tbtnCharMap", "TfrmCharMap"},
    {"tbtnFont1", "TfrmFont"},
    {"tbtnTable", "TfrmTable1"},
    {"tbtnFormWiz", "TfrmFormWiz"},
    {"tbtnTextbox", "TfrmFormText"},
    {"tbtnHiddenText", "TfrmFormText"},
    {"tbtnTextArea", "TfrmTextArea"},
    {"tbtnOptionBox", "TfrmFRadioCk"},
    {"tbtnCheckbox", "TfrmFRadioCk"},
    {"tbtnComboBox", "TfrmFCombo"},
};

struct CaretText {
    QStringList lines;
    int line = 0;
    int column = 0;
};

inline CaretText ParseCaretText(const QString& notation) {
    CaretText result;
    const QStringList rows = notation.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        QString row = rows[i];
        const int bar = row.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            result.line = i;
            result.column = bar;
            row.remove(bar, 1);
            row.remove(QChar(0x00B7));  // virtual space: counted in the column only
        }
        result.lines.append(row);
    }
    return result;
}

// Every line the caret can stand on, an empty last line included.
inline QStringList AllLines(const TMemoSource& source) {
    QStringList rows;
    for (int i = 0; i < source.LineCount(); ++i)
        rows.append(source.LineText(i));
    return rows;
}

// The buffer's state in the same notation.
inline QString DescribeCaretText(const TMemoSource& source) {
    QStringList rows = AllLines(source);
    const int line = source.CaretLine(), column = source.CaretColumn();
    if (line >= 0 && line < rows.size()) {
        QString& row = rows[line];
        if (column > row.size())
            row += QString(column - row.size(), QChar(0x00B7));
        row.insert(column, QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// Puts "ab|cd"-style text into the buffer with the caret where the bar is.
inline void SetCaretText(TMemoSource& source, const QString& notation) {
    const CaretText wanted = ParseCaretText(notation);
    source.SetText(wanted.lines.join(QLatin1Char('\n')));
    source.SetCaret(wanted.line, wanted.column);
}

// A window holding the tag toolbar above the editor view, the view showing MemoSource1.
struct ToolbarWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TDCMemo* view = nullptr;
    TMemoSource* source = nullptr;
    TTagToolbar* toolbar = nullptr;

    ToolbarWindow() {
        view = new TDCMemo(window.get());
        view->setObjectName(QStringLiteral("DCMemo1"));
        source = new TMemoSource(view, QStringLiteral("MemoSource1"));
        view->AttachSource(source);
        toolbar = new TTagToolbar(*view, window.get());
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(toolbar);
        column->addWidget(view);
        window->resize(700, 400);
    }
    // The buffer goes before the view that shows it.
    ~ToolbarWindow() {
        delete source;
        window.reset();
    }
    ToolbarWindow(const ToolbarWindow&) = delete;
    ToolbarWindow& operator=(const ToolbarWindow&) = delete;

    QToolButton* button(const QString& control) const {
        return toolbar->findChild<QToolButton*>(control);
    }
};

}  // namespace tw::test
