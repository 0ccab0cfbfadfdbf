// The program's sources show outside text only through base/PlainText: a label, box or tool
// tip given a text that is not written in the program itself, without the helper, is found
// here by file and line. A new place that shows a file name, a path or a server's reply in
// Qt's guessed format (which loads what an <img> tag names) fails this test.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "tests/support/SourceScan.h"

namespace tw {
namespace {

// The arguments of the call whose '(' is at `open`, split at the top-level commas.
QStringList Arguments(const QString& code, qsizetype open) {
    QStringList args;
    QString current;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (inString) {
            current += c;
            if (c == '\\' && i + 1 < code.size()) {
                current += code[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '(' || c == '{' || c == '[') {
            if (++depth == 1) {
                continue;
            }
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                args << current.trimmed();
                return args;
            }
        } else if (c == ',' && depth == 1) {
            args << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return args;
}

// Whether an argument is a text written in the program: a string literal, possibly in
// QStringLiteral, QLatin1String or tr, or an empty QString.
bool IsWrittenText(QString arg) {
    static const QRegularExpression literal(QStringLiteral(R"re("(?:\\.|[^"\\])*")re"));
    arg.replace(literal, QStringLiteral("\"\""));
    arg.remove(QRegularExpression(QStringLiteral(R"re(\s)re")));
    static const QRegularExpression written(QStringLiteral(
        R"re(^(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|(?:QObject::)?tr)\((?:"")+\)|(?:"")+|QString\(\)|\{\})$)re"));
    return written.match(arg).hasMatch();
}

// The names of the labels that a source or a stored window layout declares.
QSet<QString> LabelNames(const QString& text) {
    static const QRegularExpression declared(QStringLiteral(
        R"re(\bQLabel\s*\*\s*(?:const\s+)?(\w+)|\bQLabel\s+(\w+)\s*[({;]|auto\s*\*\s*(\w+)\s*=\s*new\s+QLabel\b|<widget class="QLabel" name="(\w+)")re"));
    QSet<QString> names;
    for (auto it = declared.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (int group = 1; group <= 4; ++group) {
            if (!m.captured(group).isEmpty()) {
                names.insert(m.captured(group));
            }
        }
    }
    return names;
}

// Every place in `source` (a file named `file`) where a label, box or tool tip could get
// outside text in Qt's guessed format: "file:line: what".
QStringList PlainTextFindings(const QString& file, const QString& source,
                              const QSet<QString>& labels) {
    const QString code = test::WithoutComments(source);
    // Labels this file sets to plain text itself.
    QSet<QString> plainLabels;
    static const QRegularExpression madePlain(
        QStringLiteral(R"re(\b(\w+)\s*(?:->|\.)\s*setTextFormat\s*\(\s*Qt::PlainText\s*\))re"));
    for (auto it = madePlain.globalMatch(code); it.hasNext();) {
        plainLabels.insert(it.next().captured(1));
    }
    QStringList findings;
    const auto found = [&](qsizetype at, const QString& what) {
        findings << QStringLiteral("%1:%2: %3").arg(file).arg(test::LineAt(code, at)).arg(what);
    };
    // A call whose text argument (number `index`) must be written in the program.
    const auto checkCalls = [&](const QString& pattern, int index, const QString& what) {
        const QRegularExpression call(pattern);
        for (auto it = call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(1);
            if (m.lastCapturedIndex() >= 1 && !name.isEmpty() && what == QLatin1String("label") &&
                (!labels.contains(name) || plainLabels.contains(name))) {
                continue;
            }
            const QStringList args = Arguments(code, m.capturedEnd() - 1);
            if (index < args.size() && !IsWrittenText(args[index])) {
                found(
                    m.capturedStart(),
                    QStringLiteral("%1 text %2 not through base/PlainText").arg(what, args[index]));
            }
        }
    };
    checkCalls(QStringLiteral(R"(\b(?:setToolTip|setStatusTip|setWhatsThis)\s*\()"), 0,
               QStringLiteral("tool tip"));
    checkCalls(QStringLiteral(R"(\b(?:setTabToolTip|setItemToolTip)\s*\()"), 1,
               QStringLiteral("tool tip"));
    checkCalls(QStringLiteral(R"(\bQToolTip::showText\s*\()"), 1, QStringLiteral("tool tip"));
    checkCalls(QStringLiteral(R"(\b(\w+)\s*(?:->|\.)\s*setText\s*\()"), 0, QStringLiteral("label"));
    // A label made with a text (a label made with only its parent gets no text there).
    const QRegularExpression newLabel(QStringLiteral(
        R"re(\bnew\s+QLabel\s*\(|\bmake_unique<QLabel>\s*\(|\bQLabel\s+\w+\s*\()re"));
    for (auto it = newLabel.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringList args = Arguments(code, m.capturedEnd() - 1);
        if (args.size() >= 2 && !IsWrittenText(args[0])) {
            found(
                m.capturedStart(),
                QStringLiteral("label made with text %1 not through base/PlainText").arg(args[0]));
        }
    }
    // Boxes and rich text views: every box is made by the prompts through base/PlainText.
    const QRegularExpression rich(QStringLiteral(
        R"re(\bnew\s+QMessageBox\b|\bmake_unique<QMessageBox>|\bQMessageBox\s+\w+\s*[({]|\bQMessageBox::(?:information|warning|critical|question|about|aboutQt)\s*\(|\bQErrorMessage\b|\bQTextBrowser\b|\bset(?:Html|Markdown)\s*\(|\bQt::(?:RichText|AutoText|MarkdownText)\b)re"));
    for (auto it = rich.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found(m.capturedStart(),
              QStringLiteral("%1 shows markup: make boxes through base/PlainText")
                  .arg(m.captured(0)));
    }
    return findings;
}

// The check itself finds what it is meant to find, and passes what it is meant to pass.
TEST(PlainTextSources, TheCheckTellsPlainFromGuessed) {
    const QSet<QString> labels = {QStringLiteral("lblName"), QStringLiteral("Panel")};
    struct Case {
        const char* source;
        bool found;
    };
    const Case cases[] = {
        {"button->setToolTip(hint);", true},
        {"button->setToolTip(\n    path + QStringLiteral(\"x\"));", true},
        {"button->setToolTip(QStringLiteral(\"Open\"));", false},
        {"button->setToolTip(tr(\"Open a \" \"file\"));", false},
        {"button->setToolTip(QString());", false},
        {"SetPlainToolTip(*button, hint);", false},
        {"tabs.setTabToolTip(i, QString());", false},
        {"tabs.setTabToolTip(i, path);", true},
        {"QToolTip::showText(pos, reply, this);", true},
        {"ui_->lblName->setText(figures.freeText);", true},
        {"ui_->lblName->setText(QStringLiteral(\"Ready\"));", false},
        {"ui_->EditName->setText(name);", false},  // a line edit shows plain text
        {"Panel->setTextFormat(Qt::PlainText);\nPanel->setText(reply);", false},
        {"Panel->setText(reply);\nlblName->setTextFormat(Qt::PlainText);", true},
        {"// lblName->setText(name);", false},
        {"QString s = \"lblName->setText(name);\";", false},
        {"auto* l = new QLabel(item.hint, sheet);", true},
        {"auto* l = new QLabel(tr(\"&Find:\"), this);", false},
        {"auto* l = new QLabel(this);", false},
        {"QMessageBox box(QMessageBox::Critical, title, text);", true},
        {"QMessageBox::warning(this, title, path);", true},
        {"auto box = std::make_unique<QMessageBox>();", true},
        {"return QMessageBox::Warning;", false},
        {"label.setTextFormat(Qt::RichText);", true},
        {"view->setHtml(report);", true},
    };
    for (const Case& c : cases) {
        const QStringList findings =
            PlainTextFindings(QStringLiteral("x.cpp"), QString::fromUtf8(c.source), labels);
        EXPECT_EQ(!findings.isEmpty(), c.found) << c.source << "\n"
                                                << findings.join('\n').toStdString();
    }
}

// No label, box or tool tip of the program shows outside text in Qt's guessed format.
TEST(PlainTextSources, OutsideTextGoesThroughTheHelper) {
    const QDir root(QStringLiteral(TW_SOURCE_DIR));
    const QStringList areas = {"app",   "base",     "markup", "pictures",
                               "prefs", "settings", "tools",  "workspace"};
    QHash<QString, QString> sources;
    QSet<QString> labels;
    for (const QString& area : areas) {
        QDirIterator it(root.filePath(area), {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            labels.unite(LabelNames(text));
            if (!path.endsWith(QLatin1String(".ui"))) {
                sources.insert(root.relativeFilePath(path), text);
            }
        }
    }
    ASSERT_GT(sources.size(), 50);
    ASSERT_TRUE(labels.contains(QStringLiteral("lblFreeRAM")));  // the layouts were read
    QStringList findings;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("base/PlainText."))) {
            continue;  // the helper itself
        }
        findings << PlainTextFindings(it.key(), it.value(), labels);
    }
    findings.sort();
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
}

}  // namespace
}  // namespace tw
