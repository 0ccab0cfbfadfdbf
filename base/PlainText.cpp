#include "base/PlainText.h"

#include <QAction>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace tw {

void SetPlainText(QLabel& label, const QString& text) {
    label.setTextFormat(Qt::PlainText);
    label.setText(text);
}

QLabel* NewPlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetPlainText(*label, text);
    return label;
}

QString PlainToolTip(const QString& text) {
    // A tool tip has no text format of its own: Qt shows it as rich text when it looks like
    // markup. Such a text is escaped, keeping its spaces and line breaks.
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

void SetPlainToolTip(QWidget& widget, const QString& text) {
    widget.setToolTip(PlainToolTip(text));
}

void SetPlainToolTip(QAction& action, const QString& text) {
    action.setToolTip(PlainToolTip(text));
}

void SetPlainToolTip(QSystemTrayIcon& icon, const QString& text) {
    icon.setToolTip(PlainToolTip(text));
}

void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget) {
    QToolTip::showText(globalPos, PlainToolTip(text), widget);
}

void SetPlainTabToolTip(QTabBar& tabs, int index, const QString& text) {
    tabs.setTabToolTip(index, PlainToolTip(text));
}

std::unique_ptr<QMessageBox> NewPlainMessageBox(QMessageBox::Icon icon, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QWidget* parent) {
    // The text is set after the format: the constructor would show it in the guessed one.
    auto box = std::make_unique<QMessageBox>(icon, title, QString(), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

}  // namespace tw
