#pragma once
// The custom button dialog: edits the caption, hint and text of one of the fifteen custom
// buttons of the tag toolbar, and brings the buttons in line with the stored definitions.

#include <QWidget>

namespace tw {

class TTagToolbar;

class TfrmCBtn : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCBtn(QWidget* parent = nullptr);

    // The toolbar whose fifteen custom buttons this dialog defines.
    void SetToolbar(TTagToolbar* toolbar) { toolbar_ = toolbar; }

    // Shows every defined button with its stored caption and hint.
    void process_custom_buttons();

private:
    TTagToolbar* toolbar_ = nullptr;
};

}  // namespace tw
