#pragma once
// The colour edit: an editable colour name in the toolkit's form ("clWhite", "clred"; letter
// case as typed) with a drop-down of the sixteen named colours. Every change of the text,
// typed or chosen, is signalled; Color() converts the text by the colour-name rules (a name
// in any letter case, or a number) or as "#RRGGBB". When the user leaves the field holding a
// text that is no colour, the field reports the conversion error itself.

#include <QColor>
#include <QComboBox>
#include <QString>

#include <optional>

namespace tw {

class TColorEdit : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString colorText READ ColorText WRITE setColorText)
  public:
    explicit TColorEdit(QWidget* parent = nullptr);

    QString ColorText() const;
    // Shows `text` and selects the matching entry of the drop-down, if any.
    void setColorText(const QString& text);

    // The colour the text names; nothing when it names none.
    std::optional<QColor> Color() const;
    // The same, or the conversion error's message in `error`.
    std::optional<QColor> Color(QString* error) const;

  signals:
    // The text changed, by typing or by a choice from the drop-down.
    void changed();

  private:
    void reportIfNoColour();
};

}  // namespace tw
