#pragma once
// Outside text on the screen. File names, paths, server replies, document text, clipboard
// contents and settings values are data: they are shown as written, never read as markup.
// Qt's labels, message boxes and tool tips guess that a text holding a tag is rich text and
// then load whatever its tags name: an <img src=...> naming a named pipe freezes the window,
// one naming /dev/zero fills the memory. Every label, box and tool tip of the program that can
// show such text gets it through these functions (a test looks for any that does not).

#include <QMessageBox>
#include <QString>

#include <memory>

class QAction;
class QPoint;
class QLabel;
class QSystemTrayIcon;
class QTabBar;
class QWidget;

namespace tw {

// `label` shows its texts as plain text from now on, and shows `text`.
void SetPlainText(QLabel& label, const QString& text);
// A label that shows its texts as plain text, starting with `text`.
QLabel* NewPlainLabel(const QString& text, QWidget* parent);

// The tool tip text that shows `text` as written: `text` itself when Qt would show it as plain
// text anyway, else the same characters escaped.
QString PlainToolTip(const QString& text);
void SetPlainToolTip(QWidget& widget, const QString& text);
void SetPlainToolTip(QAction& action, const QString& text);
void SetPlainToolTip(QSystemTrayIcon& icon, const QString& text);
void SetPlainTabToolTip(QTabBar& tabs, int index, const QString& text);
// Shows `text` as a tool tip at `globalPos` over `widget`, as written.
void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget);

// A message box that shows `text` as plain text (the prompts' boxes are made here).
std::unique_ptr<QMessageBox> NewPlainMessageBox(QMessageBox::Icon icon, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QWidget* parent);

}  // namespace tw
