/*
 * Builds the find, replace and go-to-line dialogs from small shared helpers, and keeps a list of
 * earlier texts. Each dialog is filled by its Prepare before it is shown and read back through its
 * getters after it closes. TSearchOptions turns its check boxes and radio pairs into a
 * SearchSettings and back, and both text dialogs embed one. OK, and Replace All in the replace
 * dialog, stay disabled while the find text is empty. WithHistory builds the list that the combo
 * boxes show the next time.
 */
#include "workspace/documents/SearchDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tw {

namespace {

// The most texts WithHistory keeps; older ones fall off the end of the list.
constexpr int kHistory = 16;

// An editable combo box for a search or replacement text. NoInsert keeps Enter from adding the
// typed text to the list, which only Fill sets. The minimum contents length of 28 characters sets
// its width.
QComboBox* TextCombo(const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A search text is typed exactly: no completion from the list.
    combo->setCompleter(nullptr);
    return combo;
}

// Shows `history` as the list and `text` in the edit field. The edit text is set after the items
// because adding items to an empty combo box makes the first one current and puts it in the field.
// Selecting it all lets the first key typed replace it.
void Fill(QComboBox& combo, const QString& text, const QStringList& history) {
    combo.clear();
    combo.addItems(history);
    combo.setEditText(text);
    combo.lineEdit()->selectAll();
}

// Names a widget where it is built and hands back the same pointer with its own type, so a new
// widget can be made, named and stored in one line.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A titled box with the widgets stacked in it. The box has no parent until a layout takes it. The
// closing stretch keeps the widgets at the top when a neighbouring box in the same grid row is
// taller.
QGroupBox* Group(const QString& title, std::initializer_list<QWidget*> items) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : items) {
        layout->addWidget(w);
    }
    layout->addStretch(1);
    return box;
}

// The OK / Cancel row; OK is the default button and needs a text to find.
QDialogButtonBox* Buttons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    auto* box = new QDialogButtonBox(dialog);
    ok = box->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("rbtnOkay"));
    ok->setDefault(true);
    cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("rbtnCancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// Keeps `button` enabled only while the combo box holds some text. The connection uses the button
// as its context, so it ends with the button. The first call sets the state for the text that is
// there now.
void EnableWhenText(QComboBox* combo, QPushButton* button) {
    const auto update = [combo, button] { button->setEnabled(!combo->currentText().isEmpty()); };
    QObject::connect(combo, &QComboBox::editTextChanged, button, update);
    update();
}

}  // namespace

// Example: history [a, b, c] with text b gives [b, a, c], and with text d it gives [d, a, b, c].
// An empty text adds nothing, but the list is still cut to kHistory entries. The match is exact,
// so texts that differ only in case stay separate entries.
QStringList WithHistory(const QStringList& history, const QString& text) {
    QStringList out = history;
    if (!text.isEmpty()) {
        out.removeAll(text);
        out.prepend(text);
    }
    while (out.size() > kHistory) {
        out.removeLast();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

TSearchOptions::TSearchOptions(QWidget* parent) : QWidget(parent) {
    // The widgets are made without a parent, and Group's layouts reparent them into the boxes.
    // Each radio pair then shares one group box, which makes its two buttons exclusive of each
    // other and of no other pair.
    ckCaseSensitive = Named(new QCheckBox(tr("&Case sensitive")), "ckCaseSensitive");
    ckWholeWords = Named(new QCheckBox(tr("&Whole words only")), "ckWholeWords");
    ckRegularExpression = Named(new QCheckBox(tr("Regular e&xpressions")), "ckRegularExpression");
    radioForward = Named(new QRadioButton(tr("Forwar&d")), "radioForward");
    radioBackward = Named(new QRadioButton(tr("&Backward")), "radioBackward");
    radioGlobal = Named(new QRadioButton(tr("&Global")), "radioGlobal");
    radioSelectedText = Named(new QRadioButton(tr("&Selected text")), "radioSelectedText");
    radioFromCursor = Named(new QRadioButton(tr("&From cursor")), "radioFromCursor");
    radioEntireScope = Named(new QRadioButton(tr("&Entire scope")), "radioEntireScope");

    // Two by two: options and direction above, scope and origin below. There are no margins
    // because the dialog's own layout supplies them.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Group(tr("Options"), {ckCaseSensitive, ckWholeWords, ckRegularExpression}), 0,
                    0);
    grid->addWidget(Group(tr("Direction"), {radioForward, radioBackward}), 0, 1);
    grid->addWidget(Group(tr("Scope"), {radioGlobal, radioSelectedText}), 1, 0);
    grid->addWidget(Group(tr("Origin"), {radioFromCursor, radioEntireScope}), 1, 1);
    // Loading the default settings checks one button of each pair before the widget is ever shown.
    Load(SearchSettings{});
}

// Checking one button of a pair unchecks the other, so each pair needs only one call. Any scope
// other than WholeText shows as selected text, and any origin other than FromCaret shows as entire
// scope.
void TSearchOptions::Load(const SearchSettings& s) {
    ckCaseSensitive->setChecked(s.caseSensitive);
    ckWholeWords->setChecked(s.wholeWords);
    ckRegularExpression->setChecked(s.regularExpression);
    (s.forward ? radioForward : radioBackward)->setChecked(true);
    (s.scope == SearchSettings::Scope::WholeText ? radioGlobal : radioSelectedText)
        ->setChecked(true);
    (s.origin == SearchSettings::Origin::FromCaret ? radioFromCursor : radioEntireScope)
        ->setChecked(true);
}

// Each pair is read from one of its buttons. forward is true only when Forward is checked. Scope
// and origin fall back to WholeText and FromCaret unless Selected text or Entire scope is checked.
SearchSettings TSearchOptions::Settings() const {
    SearchSettings s;
    s.caseSensitive = ckCaseSensitive->isChecked();
    s.wholeWords = ckWholeWords->isChecked();
    s.regularExpression = ckRegularExpression->isChecked();
    s.forward = radioForward->isChecked();
    s.scope = radioSelectedText->isChecked() ? SearchSettings::Scope::MarkedBlock
                                             : SearchSettings::Scope::WholeText;
    s.origin = radioEntireScope->isChecked() ? SearchSettings::Origin::EntireScope
                                             : SearchSettings::Origin::FromCaret;
    return s;
}

// ---------------------------------------------------------------------------------------------

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(tr("Find Text"));
    cboFindText = TextCombo("cboFindText", this);
    auto* label = new QLabel(tr("&Text to find:"), this);
    // Through its buddy, the label's mnemonic moves the focus to the combo box.
    label->setBuddy(cboFindText);
    options_ = new TSearchOptions(this);
    auto* buttons = Buttons(this, rbtnOkay, rbtnCancel);
    // This must come after Buttons, which is what sets rbtnOkay.
    EnableWhenText(cboFindText, rbtnOkay);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(cboFindText, 1);
    layout->addLayout(row);
    layout->addWidget(options_);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFindDialog::Prepare(const QString& text, const QStringList& history,
                          const SearchSettings& settings) {
    // The options are loaded after the text, and the focus goes to the find text last, so the
    // dialog opens ready for typing over the selected text.
    Fill(*cboFindText, text, history);
    options_->Load(settings);
    cboFindText->setFocus();
}

// An editable combo box's current text is whatever stands in its edit field, whether typed or
// picked from the list.
QString TFindDialog::Text() const {
    return cboFindText->currentText();
}

// ---------------------------------------------------------------------------------------------

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(tr("Replace Text"));
    cboFindText = TextCombo("cboFindText", this);
    cboReplaceText = TextCombo("cboReplaceText", this);
    auto* form = new QFormLayout;
    form->addRow(tr("&Text to find:"), cboFindText);
    form->addRow(tr("&Replace with:"), cboReplaceText);
    options_ = new TSearchOptions(this);
    ckPrompt = Named(new QCheckBox(tr("&Prompt on replace")), "ckPrompt");
    // Only the constructor checks it; Prepare leaves it alone, so the user's last choice stays for
    // the next use.
    ckPrompt->setChecked(true);
    // The prompt goes with the other options, under them.
    if (auto* first = options_->ckRegularExpression->parentWidget()) {
        // The parent is the Options group box, whose layout Group made as a QVBoxLayout. Index 3
        // puts the check box after the three option boxes and before the stretch.
        static_cast<QVBoxLayout*>(first->layout())->insertWidget(3, ckPrompt);
    }

    auto* buttons = Buttons(this, rbtnOkay, rbtnCancel);
    // AcceptRole makes this button emit accepted too, so it closes the dialog through accept just
    // as OK does.
    rbtnReplaceAll = buttons->addButton(tr("Replace &All"), QDialogButtonBox::AcceptRole);
    rbtnReplaceAll->setObjectName(QStringLiteral("rbtnReplaceAll"));
    // The accepted signal does not say which button closed the dialog: note it before.
    connect(buttons, &QDialogButtonBox::clicked, this,
            [this](QAbstractButton* button) { all_ = button == rbtnReplaceAll; });
    // Both buttons stay disabled until there is a text to find; the replacement may be empty.
    EnableWhenText(cboFindText, rbtnOkay);
    EnableWhenText(cboFindText, rbtnReplaceAll);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(options_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TReplaceDialog::Prepare(const QString& text, const QStringList& history,
                             const QString& replacement, const QStringList& replacements,
                             const SearchSettings& settings) {
    // This is reset for each use because closing with Escape emits no clicked, so a flag left by
    // an earlier Replace All would otherwise survive.
    all_ = false;
    Fill(*cboFindText, text, history);
    Fill(*cboReplaceText, replacement, replacements);
    options_->Load(settings);
    cboFindText->setFocus();
}

QString TReplaceDialog::Text() const {
    return cboFindText->currentText();
}
QString TReplaceDialog::Replacement() const {
    return cboReplaceText->currentText();
}
bool TReplaceDialog::PromptOnReplace() const {
    return ckPrompt->isChecked();
}

// ---------------------------------------------------------------------------------------------

TGoToLineDialog::TGoToLineDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GoToLineDialog"));
    setWindowTitle(tr("Go to Line Number"));
    // Prepare sets the spin box's range for each document.
    EditLine = Named(new QSpinBox(this), "EditLine");
    EditLine->setMinimumWidth(120);
    auto* label = new QLabel(tr("&Enter new line number:"), this);
    label->setBuddy(EditLine);
    auto* buttons = Buttons(this, rbtnOkay, rbtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(EditLine);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TGoToLineDialog::Prepare(int line, int lastLine) {
    // The range is set before the value so that setValue clamps against this document's lines. A
    // lastLine of 0 still gives the range 1 to 1, and a line of 500 with a lastLine of 120 shows
    // 120.
    EditLine->setRange(1, std::max(lastLine, 1));
    EditLine->setValue(line);
    // Selecting the number lets typed digits replace it.
    EditLine->selectAll();
    EditLine->setFocus();
}

// Counted from 1, and always within the range set by the last Prepare.
int TGoToLineDialog::Line() const {
    return EditLine->value();
}

}  // namespace tw
