#include "markup/Unit_frmCharCodes.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "base/PlainText.h"
#include "markup/CharacterList.h"
#include "markup/InsertMarkup.h"
#include "ui_Unit_frmCharCodes.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// The help text the window shows, with its CR LF line breaks (set here: a .ui file cannot
// keep a CR).
const char16_t* const kHelp =
    u"To insert a special character into your document, click the special character in the "
    u"listbox and then press the Okay button.\r\n\r\nThe number to the left of the \":\" is "
    u"the ascii code for the character.\r\nThe symbol to the right of the \":\" is the "
    u"symbol for that code.";

}  // namespace

TfrmCharMap::TfrmCharMap(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmCharMap>()) {
    ui_->setupUi(this);
    SetPlainText(*ui_->Label1, QString::fromUtf16(kHelp));
    // An ordinary window: no staying on top; system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Cancel has the frame's hover colour; Okay keeps its plain face.
    SetupFrame(nullptr, ui_->rbtnCancel);
    ui_->rbtnOkay->setCursor(Qt::PointingHandCursor);
    ui_->rbtnOkay->setAutoDefault(false);
    connect(ui_->rbtnOkay, &QPushButton::clicked, this, [this] { rbtnOkayClick(); });
    // Only the user's choice counts: a click, or a selection made with the keys. The row the
    // list makes current when it first takes the focus is no choice.
    connect(ui_->ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    connect(ui_->ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    FormCreate();
}

TfrmCharMap::~TfrmCharMap() = default;

void TfrmCharMap::FormCreate() {
    for (const QString& entry : CharacterEntries()) {
        // The tab, line feed and carriage return entries end in their own character, which a
        // list row cannot show: the row shows the entry without it.
        QString shown = entry;
        for (const char control : {'\t', '\n', '\r'}) {
            shown.remove(QLatin1Char(control));
        }
        auto* item = new QListWidgetItem(shown, ui_->ListBox1);
        item->setData(Qt::UserRole, entry);
    }
}

QString TfrmCharMap::Entry(int row) const {
    const QListWidgetItem* item = ui_->ListBox1->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TfrmCharMap::ListBox1Click() {
    const QList<QListWidgetItem*> selected = ui_->ListBox1->selectedItems();
    if (!selected.isEmpty()) {
        chosen_ = CharacterReference(Entry(ui_->ListBox1->row(selected.first())));
    }
}

void TfrmCharMap::rbtnOkayClick() {
    if (TMemoSource* document = ActiveDocument()) {
        UndoGroup group(*document);  // one undo step, as every dialog's Okay
        InsertPair(*document, chosen_, QStringLiteral(" "));
    }
    hide();
}

}  // namespace tw
