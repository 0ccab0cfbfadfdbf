/*
 * Builds the tag toolbar from the TagPages table: one tab per page, each holding a row of grooves,
 * labels, the colour box and tool buttons. Every button is stored by its control name in buttons_.
 * Fixed buttons with a chain or a window call onFixedButton, which forms the handler name and goes
 * through RunClickHandler, the same path outside callers use. Markup always goes into
 * ActiveSourceOf(view_) at the moment of the action.
 */
#include "markup/TagToolbar.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QTabWidget>
#include <QToolButton>

#include "base/LazyIcon.h"
#include "base/PlainText.h"
#include "markup/ColorBox.h"
#include "markup/ColorText.h"
#include "markup/FixedButtons.h"
#include "markup/InsertMarkup.h"
#include "workspace/editor/EditorAdapter.h"

// The icons live in a resource file of the program's static library; nothing else refers
// to it, so it is registered here, outside any namespace as Qt asks.
static void initTagIcons() {
    Q_INIT_RESOURCE(tag_toolbar);
}

namespace tw {

namespace {

// Grooves and buttons share this fixed height, so every row keeps one height.
constexpr int kButtonHeight = 22;

QFrame* makeGroove(QWidget* parent) {
    auto* groove = new QFrame(parent);
    groove->setFrameShape(QFrame::VLine);
    groove->setFrameShadow(QFrame::Sunken);
    groove->setFixedHeight(kButtonHeight);
    return groove;
}

QToolButton* makeButton(const TagItem& item, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(item.name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // a click leaves the focus in the editor
    button->setFixedSize(item.width, kButtonHeight);
    if (!item.icon.isEmpty()) {
        // An icon starting with ':' is already a resource path. A bare name such as "bold" becomes
        // ":/icons/tags/bold.svg".
        const QString path = item.icon.startsWith(QLatin1Char(':'))
                                 ? item.icon
                                 : QStringLiteral(":/icons/tags/%1.svg").arg(item.icon);
        button->setIcon(LazyIcon(path));  // read when first painted
        button->setIconSize(QSize(16, 16));
    }
    // The accessible name comes from the hint even when showHint is false, so the flag controls
    // only the tooltip.
    if (item.showHint)
        SetPlainToolTip(*button, item.hint);
    button->setAccessibleName(item.hint);
    return button;
}

}  // namespace

TTagToolbar::TTagToolbar(TDCMemo& view, QWidget* parent)
    : QToolBar(parent), view_(view), pages_(new QTabWidget(this)) {
    // Registers the icon resources before any button created below can paint its icon.
    initTagIcons();
    setObjectName(QStringLiteral("Toolbar972"));
    setMovable(false);
    setFloatable(false);
    pages_->setObjectName(QStringLiteral("Page95Control2"));
    pages_->setFocusPolicy(Qt::NoFocus);
    pages_->setMinimumWidth(450);
    buildPages();
    addWidget(pages_);
}

TTagToolbar::~TTagToolbar() = default;

void TTagToolbar::buildPages() {
    for (const TagPage& page : TagPages()) {
        auto* sheet = new QWidget(pages_);
        sheet->setObjectName(page.name);
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(1);
        for (const TagItem& item : page.items) {
            switch (item.kind) {
                case TagItem::Kind::Groove:
                    row->addWidget(makeGroove(sheet));
                    break;
                case TagItem::Kind::Label: {
                    QLabel* label = NewPlainLabel(item.hint, sheet);
                    label->setObjectName(item.name);
                    row->addWidget(label);
                    break;
                }
                case TagItem::Kind::ColorBox: {
                    // Each ColorBox item replaces colorBox_; the last one built is the box that
                    // ColorBox() and RzcboToolfcolor1Change use.
                    colorBox_ = new TColorBox(sheet);
                    colorBox_->setFixedWidth(item.width);
                    SetPlainToolTip(*colorBox_, item.hint);
                    colorBox_->setAccessibleName(item.hint);
                    connect(colorBox_, &TColorBox::colorChosen, this,
                            &TTagToolbar::RzcboToolfcolor1Change);
                    row->addWidget(colorBox_);
                    break;
                }
                case TagItem::Kind::AddButton: {
                    QToolButton* add = makeButton(item, sheet);
                    add->setText(QStringLiteral("+"));
                    QFont font = add->font();
                    font.setBold(true);
                    font.setPixelSize(16);
                    add->setFont(font);
                    QPalette palette = add->palette();
                    palette.setColor(QPalette::ButtonText, QColor(0x00, 0x80, 0x00));
                    add->setPalette(palette);
                    buttons_.insert(item.name, add);
                    row->addWidget(add);
                    break;
                }
                case TagItem::Kind::CustomSlot: {
                    QToolButton* slot = makeButton(item, sheet);
                    slot->setToolButtonStyle(Qt::ToolButtonTextOnly);
                    slot->setVisible(false);  // shown once defined or added
                    // Slots get no clicked connection here; their own module connects through
                    // CustomButton. The filter only reports right-button presses.
                    slot->installEventFilter(this);
                    buttons_.insert(item.name, slot);
                    row->addWidget(slot);
                    break;
                }
                case TagItem::Kind::HelpButton:
                case TagItem::Kind::Button: {
                    QToolButton* button = makeButton(item, sheet);
                    buttons_.insert(item.name, button);
                    row->addWidget(button);
                    // Help buttons, and buttons with neither a chain nor a window, get no handler
                    // here; the modules that drive them connect through the getters.
                    if (item.kind == TagItem::Kind::Button &&
                        (!item.chain.empty() || !item.window.isEmpty())) {
                        // The name is copied into the lambda, so each connection keeps its own
                        // control name after the loop moves on.
                        const QString control = item.name;
                        connect(button, &QToolButton::clicked, this,
                                [this, control] { onFixedButton(control); });
                    }
                    break;
                }
            }
        }
        row->addStretch(1);
        // On a disabled page, the tab still shows, but none of its buttons can be pressed.
        sheet->setEnabled(page.enabled);
        pages_->addTab(sheet, page.caption);
    }
}

void TTagToolbar::ShowPage(const QString& caption) {
    // The caption must match the tab text exactly; an unknown caption leaves the current page
    // unchanged.
    for (int i = 0; i < pages_->count(); ++i) {
        if (pages_->tabText(i) == caption) {
            pages_->setCurrentIndex(i);
            return;
        }
    }
}

QToolButton* TTagToolbar::Button(const QString& control) const {
    // The nullptr default means an unknown name returns nullptr and adds nothing to the hash.
    return buttons_.value(control, nullptr);
}

QToolButton* TTagToolbar::AddButton() const {
    return Button(QStringLiteral("ToolbarButton972"));
}
QToolButton* TTagToolbar::CustomHelpButton() const {
    return Button(QStringLiteral("tbtnC1help"));
}
QToolButton* TTagToolbar::JSDateButton() const {
    return Button(QStringLiteral("tbtnJSdate"));
}

QToolButton* TTagToolbar::CustomButton(int n) const {
    // n = 3 looks up "tbtnCustom1_3"; n = 0 or n = 16 returns nullptr without a lookup.
    if (n < 1 || n > 15)
        return nullptr;
    return Button(QStringLiteral("tbtnCustom1_%1").arg(n));
}

void TTagToolbar::onFixedButton(const QString& control) {
    // A button named "tbtnBold" runs the handler "tbtnBoldClick".
    RunClickHandler(control + QStringLiteral("Click"));
}

bool TTagToolbar::RunClickHandler(const QString& handler) {
    const TagItem* item = FindClickHandler(handler);
    if (!item)
        return false;
    // openWindowFrom goes out before openWindow, so a receiver can prepare a shared window from
    // the control name before it is shown.
    if (!item->window.isEmpty()) {
        emit openWindowFrom(item->window, item->name);
        emit openWindow(item->window);
    }
    // One button may both open a window and write a chain; the chain goes into the buffer the view
    // shows right now.
    if (!item->chain.empty())
        RunMarkup(ActiveSourceOf(view_), item->chain);
    return true;
}

void TTagToolbar::RzcboToolfcolor1Change() {
    const QString colour = ColorToHtmlText(colorBox_->SelectedColor());
    InsertPair(ActiveSourceOf(view_), QStringLiteral("<FONT COLOR=\"%1\">").arg(colour),
               QStringLiteral("</FONT>"));
    view_.setFocus(Qt::OtherFocusReason);  // the box took it
}

bool TTagToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            // Matches the watched object against each custom slot by pointer. The event is passed
            // on, not consumed, so the button still gets the press.
            for (int n = 1; n <= 15; ++n) {
                if (watched == CustomButton(n)) {
                    emit customButtonRightPressed(n);
                    break;
                }
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}

}  // namespace tw
