#pragma once
// The tag toolbar Toolbar972: the page control Page95Control2 with the nine tag pages
// (Basics, Fonts, Frames, Forms, Lists, Tables, Javascript, ASP, Custom) and their buttons.
// Markup always goes into the buffer attached to the editor view at the moment of the click.
//
// The fixed buttons and their chains come from the button table (markup/FixedButtons.h);
// each click runs the handler named after the control with "Click" appended. Buttons that
// open windows only signal which window; the main window shows it. The script date button
// and the Custom page's buttons are built here without behaviour: their own modules connect
// to them through the getters.

#include <QHash>
#include <QString>
#include <QToolBar>

class QTabWidget;
class QToolButton;

namespace tw {

class TDCMemo;
class TColorBox;

class TTagToolbar : public QToolBar {
    Q_OBJECT
  public:
    TTagToolbar(TDCMemo& view, QWidget* parent = nullptr);
    ~TTagToolbar() override;

    TDCMemo& View() const { return view_; }       // the editor view markup goes into
    QTabWidget* Pages() const { return pages_; }  // Page95Control2
    void ShowPage(const QString& caption);        // selects the page with that caption

    // The toolbar button named `control` (any page), or nullptr.
    QToolButton* Button(const QString& control) const;
    TColorBox* ColorBox() const { return colorBox_; }  // RzcboToolfcolor1

    // --- the Custom page and the script date button, for the modules that drive them ---
    QToolButton* AddButton() const;          // ToolbarButton972, the green "+"
    QToolButton* CustomHelpButton() const;   // tbtnC1help
    QToolButton* CustomButton(int n) const;  // tbtnCustom1_1 .. tbtnCustom1_15; else nullptr
    QToolButton* JSDateButton() const;       // tbtnJSdate

    // Runs the click handler `handler` ("tbtnBoldClick", "tbtnASPadoClick", ...) as a click
    // on its button would. False when no fixed button has that handler.
    bool RunClickHandler(const QString& handler);

  public slots:
    // The font colour box's change handler: writes a FONT pair in the chosen colour and
    // gives the keyboard focus back to the editor view.
    void RzcboToolfcolor1Change();

  signals:
    // A button that opens one of the program's windows ("TfrmAnchor", "TfrmTable1", ...).
    void openWindow(const QString& windowClass);
    // Emitted just before openWindow, with the button's control name: "Text Box" and
    // "Hidden Text" open the same window (TfrmFormText), as do "Option Box" and
    // "Check Box" (TfrmFRadioCk); a receiver prepares that window from `control`.
    void openWindowFrom(const QString& windowClass, const QString& control);
    // The right mouse button went down on custom slot n (1..15). The press still reaches
    // the button; a left click is its clicked() signal as usual.
    void customButtonRightPressed(int n);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildPages();
    void onFixedButton(const QString& control);
    TDCMemo& view_;
    QTabWidget* pages_;
    TColorBox* colorBox_ = nullptr;
    QHash<QString, QToolButton*> buttons_;  // every toolbar button by control name
};

}  // namespace tw
