/*
 * Stacks two auto-repeating arrow buttons in a margin-free column, and each click calls Step with
 * +1 or -1 on the linked field. Position reads the field's trimmed text as a whole number clamped
 * to Min and Max. Step writes the clamped sum back, through SetValue when the field is a
 * TMaskEdit.
 */
#include "markup/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "markup/MaskEdit.h"

namespace tw {

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(button);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

int TUpDown::Position() const {
    bool ok = false;
    const int value = associate_ ? associate_->text().trimmed().toInt(&ok) : 0;
    // With min 0 and max 100, " 150 " gives 100 and "abc" gives 0.
    return ok ? std::clamp(value, min_, max_) : min_;
}

void TUpDown::Step(int delta) {
    if (!associate_) {
        return;
    }
    const int value = std::clamp(Position() + delta, min_, max_);
    if (auto* masked = qobject_cast<TMaskEdit*>(associate_)) {
        masked->SetValue(value);
    } else {
        associate_->setText(QString::number(value));
    }
}

}  // namespace tw
