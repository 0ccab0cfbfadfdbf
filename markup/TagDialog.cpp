/*
 * Implements the frame shared by the tag dialogs. The target's two callbacks are asked afresh each
 * time a file name or buffer is needed. SetupFrame wires the two buttons to the virtual click
 * handlers, and the first showEvent centres the window once.
 */
#include "markup/TagDialog.h"

#include <QAbstractButton>
#include <QShowEvent>

#include "base/Prompts.h"
#include "workspace/documents/Documents.h"

namespace tw {

TTagDialog::TTagDialog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      TOkayCancelHover(this, FaceText::Palette) {}

TTagDialog::~TTagDialog() = default;

QString TTagDialog::ActiveFileName() const {
    // With no fileName callback set, the name is kUntitled, so callers always get a name to test.
    return target_.fileName ? target_.fileName() : kUntitled;
}

TMemoSource* TTagDialog::ActiveDocument() const {
    return target_.source ? target_.source() : nullptr;
}

QString TTagDialog::OpenFileOverThis(const FileDialogSpec& spec) {
    // The guard lives until openFile returns, so the file dialog opens over this stay-on-top
    // window instead of behind it.
    const PromptsOverThis over(this);
    return Prompts::get().openFile(spec);
}

void TTagDialog::rbtnCancelClick() {
    hide();
}

void TTagDialog::SetupFrame(QAbstractButton* okay, QAbstractButton* cancel) {
    okay_ = okay;
    cancel_ = cancel;
    // Enter presses no button of a tag dialog.
    Faces().Watch(okay, cancel);
    if (okay) {
        connect(okay, &QAbstractButton::clicked, this, [this] { rbtnOkayClick(); });
    }
    if (cancel) {
        connect(cancel, &QAbstractButton::clicked, this, [this] { rbtnCancelClick(); });
    }
}

void TTagDialog::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        CentreOnDesktop(*this);
    }
    QWidget::showEvent(event);
}

}  // namespace tw
