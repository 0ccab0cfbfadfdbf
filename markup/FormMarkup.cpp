/*
 * Turns the field values of the form element dialogs into EditScripts, which are ordered lists of
 * Text and Do steps that an editor plays back later. Each function joins fixed attribute text with
 * the field strings exactly as given, then adds the caret moves that leave the caret in place for
 * the next typing. The text box and radio/check scripts share one three-step ending through
 * AppendTermEnd. ComboMarkup validates the option count through OptionCount first, so a bad count
 * throws before any script exists.
 */
#include "markup/FormMarkup.h"

#include "base/ColorConstants.h"

namespace tw {

namespace {

using Op = EditStep::Op;

// This closes the ALIGN value in the radio/check markup; CHECKED and ">" are added after it.
const QString kQuote = QStringLiteral("\"");

// The last three steps of the term form: the caret stays just after the text.
void AppendTermEnd(EditScript& script) {
    // These are the same three caret moves that InsertTerm makes after its text.
    script.push_back(Do(Op::CaretToBlockEnd));
    script.push_back(Do(Op::CaretRight));
    script.push_back(Do(Op::CaretLeft));
}

}  // namespace

EditScript FormMarkup(const FormFields& f) {
    return {
        Text(QStringLiteral("<FORM ACTION=\"")),
        Text(f.action),
        Text(QStringLiteral("\" METHOD=\"") + f.method + QStringLiteral("\" TARGET=\"") + f.target +
             QStringLiteral("\">")),
        Do(Op::CaretRight),
        Do(Op::LineBreak),
        Do(Op::LineBreak),
        Text(QStringLiteral("</FORM>")),
        Do(Op::CaretToBlockStart),
        Do(Op::CaretUp),
        Do(Op::CaretLeft),
    };
}

EditScript TextBoxMarkup(const TextBoxFields& f) {
    EditScript script{
        Text(QStringLiteral("<INPUT TYPE=\"")),
        Text(f.hidden ? QStringLiteral("HIDDEN") : QStringLiteral("TEXT")),
        Text(QStringLiteral("\" NAME=\"") + f.name),
        Text(QStringLiteral("\" VALUE=\"") + f.value + QStringLiteral("\" ALIGN=\"") + f.align +
             QStringLiteral("\" SIZE=\"") + f.size + QStringLiteral("\" MAXLENGTH=\"") +
             f.maxLength + QStringLiteral("\">")),
    };
    AppendTermEnd(script);
    return script;
}

EditScript TextAreaMarkup(const TextAreaFields& f) {
    EditScript script{
        Text(QStringLiteral("<TEXTAREA NAME=\"")),
        Text(f.name),
        Text(QStringLiteral("\" COLS=\"") + f.columns + QStringLiteral("\" ROWS=\"") + f.rows +
             QStringLiteral("\" WRAP=\"") + f.wrap + QStringLiteral("\">")),
    };
    if (!f.content.isEmpty()) {
        script.push_back(Text(f.content));
        // InsertText drops one trailing line break (it adds no empty line); the content keeps
        // its own, so "</TEXTAREA>" then starts the line after it, as the user typed it.
        if (f.content.endsWith(u'\n') || f.content.endsWith(u'\r')) {
            script.push_back(Do(Op::LineBreak));
        }
    }
    // The script ends with the caret moved to the start of the closing tag's line.
    script.push_back(Text(QStringLiteral("</TEXTAREA>")));
    script.push_back(Do(Op::CaretToBlockStart));
    return script;
}

bool CaptionMeansRadio(const QString& caption) {
    // The test is case-sensitive: "Radio Button" gives true, while "radio" or "Check Box" gives
    // false.
    return caption.contains(QLatin1String("Radio"));
}

EditScript RadioCheckMarkup(const RadioCheckFields& f) {
    EditScript script{
        Text(QStringLiteral("<INPUT TYPE=\"")),
        Text(f.radio ? QStringLiteral("Radio") : QStringLiteral("Checkbox")),
        Text(QStringLiteral("\" NAME=\"") + f.name + QStringLiteral("\" VALUE=\"") + f.value +
             QStringLiteral("\" ALIGN=\"") + f.align + kQuote),
    };
    if (f.checked) {
        script.push_back(Text(QStringLiteral(" CHECKED")));
    }
    script.push_back(Text(QStringLiteral(">")));
    AppendTermEnd(script);
    return script;
}

int OptionCount(const QString& text) {
    // The text is trimmed at both ends, and then every character must be an ASCII digit. For
    // example, " 3 " gives 3, while "", "-1" and "3a" all throw. A string of digits too long for
    // int makes toInt fail, which also throws. The error message quotes the text before trimming.
    const QString digits = text.trimmed();
    bool ok = !digits.isEmpty();
    for (QChar c : digits) {
        ok = ok && c >= u'0' && c <= u'9';
    }
    const int n = ok ? digits.toInt(&ok) : 0;
    if (!ok) {
        throw ConversionError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    }
    return n;
}

EditScript ComboMarkup(const ComboFields& f) {
    // The count is read first: a count that is no number stops the dialog before it writes.
    const int n = OptionCount(f.optionCount);
    EditScript script{
        Text(QStringLiteral("<SELECT NAME=\"")),
        Text(f.name),
        Text(QStringLiteral("\" SIZE=\"") + f.size.trimmed() + QStringLiteral("\">")),
        Do(Op::CaretRight),
    };
    // Each option adds three steps, and three more steps follow the loop. With n = 0 no OPTION
    // lines are written, and "</SELECT>" follows the opening tag directly.
    script.reserve(script.size() + 3 * static_cast<size_t>(n) + 3);
    // Each option adds a line break, an empty OPTION tag and one step right. For example, n = 2
    // gives two such lines between the SELECT tags.
    for (int i = 0; i < n; ++i) {
        script.push_back(Do(Op::LineBreak));
        script.push_back(Text(QStringLiteral("<OPTION VALUE=\"\">")));
        script.push_back(Do(Op::CaretRight));
    }
    script.push_back(Text(QStringLiteral("</SELECT>")));
    script.push_back(Do(Op::CaretToBlockStart));
    script.push_back(Do(Op::CaretUp));
    return script;
}

}  // namespace tw
