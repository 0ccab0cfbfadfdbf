#pragma once
// The frame every tag dialog shares: a window of its own that stays on top, is shown without
// blocking, keeps its fields while hidden and writes into whatever document is active when
// Okay is pressed. Okay turns lime and Cancel red under the mouse; Enter and Escape press
// neither. A dialog lays out its fields (usually from a .ui file), then calls SetupFrame with
// its two buttons and implements rbtnOkayClick. The caption ("Tagwright - " and the dialog's
// title) is drawn by the window manager in the desktop's caption font.

#include <QString>
#include <QWidget>

#include <functional>

#include "base/DialogFrame.h"
#include "markup/InsertMarkup.h"

class QAbstractButton;

namespace tw {

struct FileDialogSpec;

// Where a tag dialog writes: both are asked afresh at the moment of writing.
struct TagTarget {
    ActiveSource source;                // the buffer the editor shows (nullptr: none)
    std::function<QString()> fileName;  // its file path; "Untitled" when never saved
};

class TTagDialog : public QWidget, public TOkayCancelHover {
    Q_OBJECT
  public:
    explicit TTagDialog(QWidget* parent = nullptr);
    ~TTagDialog() override;

    void SetTarget(TagTarget target) { target_ = std::move(target); }
    const TagTarget& Target() const { return target_; }
    // The active document's file path, "Untitled" when no one can say.
    QString ActiveFileName() const;
    // The buffer the editor shows right now (nullptr: none).
    TMemoSource* ActiveDocument() const;

    QAbstractButton* OkayButton() const { return okay_; }
    QAbstractButton* CancelButton() const { return cancel_; }

    // Shows the dialog, or brings it to the front when it is already shown.
    void ShowAndRaise() { tw::ShowAndRaise(*this); }

    // Okay: writes the markup into the active document and hides the dialog (or, when a
    // field cannot be converted, shows why, writes nothing and stays open).
    virtual void rbtnOkayClick() = 0;
    // Cancel: hides the dialog and writes nothing.
    virtual void rbtnCancelClick();

    // The hover faces of the two buttons (rbtnOkayMouseEnter .. rbtnCancelMouseLeave) and
    // HoverFace come from TOkayCancelHover.

  protected:
    // While alive, the program's boxes and file dialogs open over this dialog: opened over the
    // main window, a modal dialog could hide behind a tag dialog that stays on top.
    using PromptsOverThis = TPromptsOver;
    // The file dialog `spec` describes, opened over this dialog: the chosen path, or an empty
    // string when cancelled.
    QString OpenFileOverThis(const FileDialogSpec& spec);

    // Wires the frame's two buttons: hand cursors, no default button, hover colours, Okay to
    // rbtnOkayClick and Cancel to rbtnCancelClick. Call once, after the fields are laid out.
    void SetupFrame(QAbstractButton* okay, QAbstractButton* cancel);
    // The first showing centres the dialog on the desktop.
    void showEvent(QShowEvent* event) override;

  private:
    TagTarget target_;
    QAbstractButton* okay_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    bool placed_ = false;
};

}  // namespace tw
