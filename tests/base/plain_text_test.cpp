// Outside text through the plain-text helper and the real prompts' boxes: hostile texts are
// shown as written, and nothing they name is opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "base/PlainText.h"
#include "base/Prompts.h"
#include "tests/support/HostileText.h"
#include "tests/support/Wait.h"

namespace tw {
namespace {

using test::HostileTexts;

// The text a rich-text view shows for `text` (what a tool tip shows).
QString ShownAsRichText(const QString& text) {
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The tool tip Qt shows for `widget`, laid out and painted; empty when none shows.
QString ShowToolTip(QWidget& widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&widget, &help);
    QString shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            auto* tip = static_cast<QLabel*>(top);
            tip->grab();
            shown = tip->textFormat() == Qt::PlainText || !Qt::mightBeRichText(tip->text())
                        ? tip->text()
                        : ShownAsRichText(tip->text());
        }
    }
    QToolTip::hideText();
    return shown;
}

// Labels, tool tips and boxes made through the helper show each hostile text as written,
// laid out and painted, and open none of the files it names.
TEST(PlainText, HostileTextsShowAsWritten) {
    HostileTexts hostile;
    QWidget window;
    window.resize(300, 100);
    auto* button = new QToolButton(&window);
    QAction action(QStringLiteral("Act"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const HostileTexts::Row& row : hostile.Rows()) {
        SCOPED_TRACE(row.name);
        QLabel* label = NewPlainLabel(row.text, &window);
        label->show();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text().toStdString(), row.text.toStdString());
        label->adjustSize();
        label->grab();
        QLabel reused;
        reused.setText(QStringLiteral("<i>before</i>"));
        SetPlainText(reused, row.text);
        EXPECT_EQ(reused.textFormat(), Qt::PlainText);
        reused.grab();

        SetPlainToolTip(*button, row.text);
        EXPECT_EQ(ShowToolTip(*button).toStdString(), row.text.toStdString());
        SetPlainToolTip(action, row.text);
        EXPECT_EQ(ShownAsRichText(action.toolTip()).toStdString(), row.text.toStdString());

        const auto box = NewPlainMessageBox(QMessageBox::Warning, QStringLiteral("Title"), row.text,
                                            QMessageBox::Ok, &window);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text().toStdString(), row.text.toStdString());
        box->show();
        box->grab();
        box->close();
        delete label;
        ASSERT_EQ(hostile.Opened().join(' ').toStdString(), "") << row.text.toStdString();
    }
}

// A text that is not markup keeps its tool tip as it is.
TEST(PlainText, OrdinaryToolTipsStayAsTheyAre) {
    for (const char* text : {"Open", "Save & close", "a < b", "C:\\web\\p.htm", ""}) {
        EXPECT_EQ(PlainToolTip(QString::fromUtf8(text)).toStdString(), text);
    }
}

// The real prompts (Qt's boxes): each kind of box shows a quoted path as plain text, painted,
// over the window that asked; none opens what the text names. The box is answered by a timer
// as soon as it shows, so no test waits on a person.
TEST(PlainText, RealPromptsShowPlainBoxes) {
    HostileTexts hostile;
    Prompts::install(nullptr);  // Qt's own boxes
    QWidget asking;
    asking.show();
    struct Seen {
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        QPointer<QWidget> over;
    };
    QList<Seen> seen;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->grab();
            seen.append({box->textFormat(), box->text(), box->parentWidget()});
            box->done(QMessageBox::Ok);
        }
    });
    answer.start();
    int rows = 0;
    for (const HostileTexts::Row& row : hostile.Rows()) {
        SCOPED_TRACE(row.name);
        const QString text = QStringLiteral("Cannot open the file /pages/%1.html").arg(row.text);
        Prompts::over(&asking)->message(text, BoxKind::Warning);
        Prompts::over(&asking)->ask(text, Buttons::YesNo);
        Prompts::over(&asking)->error(text);
        rows += 3;
        ASSERT_EQ(seen.size(), rows);
        for (qsizetype i = rows - 3; i < rows; ++i) {
            EXPECT_EQ(seen[i].format, Qt::PlainText);
            EXPECT_EQ(seen[i].text.toStdString(), text.toStdString());
            EXPECT_EQ(seen[i].over, &asking);
        }
        ASSERT_EQ(hostile.Opened().join(' ').toStdString(), "") << row.text.toStdString();
    }
    EXPECT_EQ(Prompts::dialogParent(), nullptr);  // over() lasts for its statement only
}

}  // namespace
}  // namespace tw
