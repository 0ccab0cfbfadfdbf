#pragma once
// The four document slots shown through one editor view and the document tabs under it:
// the tab captions (Tabs), the four file names (TabHints), ActiveFileName and tab selection.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QTabBar;

namespace tw {

class TDCMemo;
class TMemoSource;
class TStatusBar;

class TDocumentSlots : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 4;
    TDocumentSlots(TDCMemo& view, std::array<TMemoSource*, kSlots> sources, QTabBar& tabs,
                   TStatusBar& statusBar, QObject* parent = nullptr);

    int TabCount() const;           // open documents (1 to 4)
    int ActiveTab() const;          // index of the active tab
    QString TabCaption(int i) const;
    void SetTabCaption(int i, const QString& caption);
    int AppendTab(const QString& caption);  // returns its index
    void DeleteTab(int i);
    QStringList& TabHints() { return tabHints_; }  // always four items
    TMemoSource* Source(int slot) const { return sources_[static_cast<size_t>(slot)]; }
    TMemoSource* ActiveSource() const;  // the buffer attached to the view

    // Selecting slot i: attach its buffer to the view, ActiveFileName = TabHints item i.
    void SelectSlot(int i);
    QString& ActiveFileName() { return activeFileName_; }

    TDCMemo& View() { return view_; }
    TStatusBar& StatusBar() { return statusBar_; }
    QTabBar& TabBar() { return tabs_; }

private:
    TDCMemo& view_;
    std::array<TMemoSource*, kSlots> sources_;
    QTabBar& tabs_;
    TStatusBar& statusBar_;
    QStringList tabHints_;
    QString activeFileName_;
};

}  // namespace tw
