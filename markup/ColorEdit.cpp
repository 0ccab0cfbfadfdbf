#include "markup/ColorEdit.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include "base/ColorConstants.h"
#include "base/NamedColors.h"
#include "base/Prompts.h"

namespace tw {

TColorEdit::TColorEdit(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // No completion: the text keeps the letter case the user types.
    setCompleter(nullptr);
    for (const NamedColor& named : NamedColors()) {
        // A grey frame keeps the white swatch visible.
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgb(named.rgb));
        QPainter frame(&swatch);
        frame.setPen(Qt::gray);
        frame.drawRect(0, 0, 11, 11);
        frame.end();
        addItem(QIcon(swatch), QStringLiteral("cl") + QLatin1String(named.name));
    }
    setCurrentIndex(-1);
    connect(this, &QComboBox::editTextChanged, this, &TColorEdit::changed);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &TColorEdit::reportIfNoColour);
}

QString TColorEdit::ColorText() const {
    return currentText();
}

void TColorEdit::setColorText(const QString& text) {
    setCurrentIndex(findText(text, Qt::MatchFixedString));
    setEditText(text);
}

std::optional<QColor> TColorEdit::Color() const {
    return Color(nullptr);
}

std::optional<QColor> TColorEdit::Color(QString* error) const {
    // "#RRGGBB", as colours are written in markup, besides the toolkit's names and numbers.
    static const QRegularExpression html(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (html.match(ColorText()).hasMatch()) {
        return QColor(ColorText());
    }
    try {
        return StringToColor(ColorText());
    } catch (const ConversionError& e) {
        if (error) {
            *error = QString::fromStdString(e.what());
        }
        return std::nullopt;
    }
}

void TColorEdit::reportIfNoColour() {
    QString error;
    if (!Color(&error)) {
        Prompts::over(this)->error(error);  // over the dialog that holds the field
    }
}

}  // namespace tw
