#pragma once
// Up and down arrows beside a field: each press steps the whole number in the field by one,
// from Min to Max, without wrapping. A field whose text is no number counts as Min.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tw {

class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int min READ Min WRITE setMin)
    Q_PROPERTY(int max READ Max WRITE setMax)
  public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* field) { associate_ = field; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    void setMin(int value) { min_ = value; }
    void setMax(int value) { max_ = value; }

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    // The number the field holds now, within Min and Max.
    int Position() const;
    void Step(int delta);

  private:
    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
};

}  // namespace tw
