#pragma once
// Colours and numbers stored as text in the settings: colour constant names such as
// "clWhite" (any letter case), decimal numbers, and "$" hexadecimal numbers in 0x00BBGGRR
// order (blue in the high byte, red in the low one). Anything else is a conversion error.

#include <QColor>
#include <QString>

#include <stdexcept>

namespace tw {

// A stored value that is not what its setting needs; the message says which value and why.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "clRed", "CLRED", "$0000FF", "255" -> red. Throws ConversionError for anything else,
// including numbers outside 0 .. $FFFFFF.
QColor StringToColor(const QString& text);

// A whole decimal number with an optional sign ("42", "-7", "+3"); no blanks, no other
// characters, within the range of int. Throws ConversionError otherwise.
int StringToInt(const QString& text);

}  // namespace tw
