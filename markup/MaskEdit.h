#pragma once
// A one-line field that takes digits in a fixed frame of places, set up by an edit mask in
// the program's stored-layout notation: "00000;1;_" is five places that must all be filled,
// "!99999;1;_" five places that may stay blank, kept right-aligned (blank places first).
// The part after the last ";" is the placeholder shown in a blank place.
//
// MaskText() is the field's text as the program reads it: every place, blank ones as a
// space ("    0", "12   "). A field whose places must all be filled is complete when they
// are, or when all are blank; ValidateEdit() reports an incomplete one, and so does the field
// itself when the user moves on from it to another control of the same window.

#include <QLineEdit>
#include <QString>

namespace tw {

class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString editMask READ EditMask WRITE setEditMask)
    Q_PROPERTY(QString maskText READ MaskText WRITE setMaskText)
  public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return mask_; }
    void setEditMask(const QString& mask);

    QString MaskText() const;
    void setMaskText(const QString& text);  // spaces are blank places
    // Writes a number into the places (right-aligned in a right-aligned field).
    void SetValue(int value);

    bool IsComplete() const;
    // True when complete; otherwise shows the error box, puts the focus here and says false.
    bool ValidateEdit();

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void tidyUp();  // keeps a right-aligned field's digits at the right
    QString mask_;
    int places_ = 0;
    bool required_ = false;
    bool rightAligned_ = false;
    QChar blank_ = QLatin1Char('_');
    QString reported_;  // the incomplete text last reported, so that it is reported once
};

}  // namespace tw
