#pragma once
// The markup of the form element dialogs, built from their field values: the form itself, a
// text box or hidden field, a text area, a radio button or check box, and a drop-down list
// with empty options. Field texts are written unchanged; every attribute is written, also
// when empty.

#include <QString>

#include "markup/EditScript.h"

namespace tw {

struct FormFields {
    QString action, method, target;
};
// <FORM ...>, two line breaks, </FORM>; the caret ends on the empty line between them.
EditScript FormMarkup(const FormFields& fields);

struct TextBoxFields {
    bool hidden = false;  // TYPE="HIDDEN" instead of TYPE="TEXT"
    QString name, value, align, size, maxLength;
};
EditScript TextBoxMarkup(const TextBoxFields& fields);

struct TextAreaFields {
    QString name, columns, rows, wrap;  // columns and rows as the masked fields read
    QString content;                    // written between the tags as typed, when not empty
};
EditScript TextAreaMarkup(const TextAreaFields& fields);

struct RadioCheckFields {
    bool radio = true;  // TYPE="Radio", else TYPE="Checkbox"
    QString name, value, align;
    bool checked = false;
};
EditScript RadioCheckMarkup(const RadioCheckFields& fields);
// The radio button dialog writes a radio button when its caption speaks of one.
bool CaptionMeansRadio(const QString& caption);

struct ComboFields {
    QString name;
    QString size;         // written with surrounding spaces trimmed
    QString optionCount;  // the masked field's text: a whole number, leading spaces ignored
};
// The SELECT tags with `optionCount` empty OPTION lines between them. Throws
// ConversionError (base/ColorConstants.h) when the count holds no number, before anything
// is built.
EditScript ComboMarkup(const ComboFields& fields);
// The OPTION count as the drop-down list dialog reads it; throws ConversionError.
int OptionCount(const QString& text);

}  // namespace tw
