#pragma once
// The tag toolbar Toolbar972: the page control Page95Control2 with the nine tag pages
// (Basics, Fonts, Frames, Forms, Lists, Tables, Javascript, ASP, Custom) and their buttons.
// Markup always goes into the buffer attached to the editor view at the moment of the click.

#include <QToolBar>

class QTabWidget;

namespace tw {

class TDCMemo;

class TTagToolbar : public QToolBar {
    Q_OBJECT
public:
    TTagToolbar(TDCMemo& view, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }  // Page95Control2
    void ShowPage(const QString& caption);        // selects the page with that caption

signals:
    // A button that opens one of the program's windows ("TfrmAnchor", "TfrmTable1", ...).
    void openWindow(const QString& windowClass);

private:
    TDCMemo& view_;
    QTabWidget* pages_;
};

}  // namespace tw
