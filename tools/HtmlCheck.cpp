#include "tools/HtmlCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

#include "base/Prompts.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// The hourglass while the checker runs, back to normal whatever happens.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

THtmlCheck::THtmlCheck(QPlainTextEdit& pane, std::function<void()> revealPane, QObject* parent)
    : QObject(parent), pane_(pane), revealPane_(std::move(revealPane)) {
    pane_.viewport()->installEventFilter(this);
}

QString THtmlCheck::Checker() const {
    return checker_.isEmpty() ? FindChecker(QCoreApplication::applicationDirPath()) : checker_;
}

void THtmlCheck::Run(TMemoSource* document, const QString& documentPath) {
    Prompts& prompts = Prompts::get();
    if (document && document->IsModified()) {
        prompts.message(QStringLiteral("Please save the document before continuing. Thanks."));
        return;
    }

    // A new run: the last report goes at once, so that no line of it can take the caret into
    // the page now being checked.
    pane_.clear();
    if (markers_ && document) {
        markers_->Clear(*document);
    }
    checkedFile_ = documentPath;
    const QString checker = Checker();
    CheckerRun run;
    {
        BusyCursor busy;
        run = RunChecker(checker, documentPath, timeoutMs_);
    }
    switch (run.outcome) {
        case CheckerRun::Outcome::FailedToStart:
            // The checker never ran: there is nothing complete and no report to read.
            prompts.message(CheckerNotStartedText(checker, run.whyNotStarted), BoxKind::Error);
            return;
        case CheckerRun::Outcome::TimedOut:
            prompts.message(CheckerTimedOutText(timeoutMs_), BoxKind::Warning);
            break;
        case CheckerRun::Outcome::Cancelled:
            prompts.message(CheckerCancelledText(), BoxKind::Warning);
            break;
        case CheckerRun::Outcome::Finished:
            prompts.message(QStringLiteral(
                "HTML Validation is complete. View results in lower right window pane."));
            break;
    }
    if (revealPane_) {
        revealPane_();
    }

    if (!run.reportRead) {
        // A stopped checker has been reported already; what it wrote so far shows, if anything.
        if (run.outcome == CheckerRun::Outcome::Finished) {
            prompts.message(QStringLiteral("Error occurred processing error file."));
        }
        return;
    }
    if (markers_ && document) {
        markers_->Place(*document, ReportFindings(run.report));
    }
    bool caretToTop = false;
    pane_.setPlainText(ReportPaneText(run.report, &caretToTop));
    if (caretToTop) {
        pane_.repaint();
        QTextCursor top(pane_.document());
        top.movePosition(QTextCursor::Start);
        pane_.setTextCursor(top);
        pane_.verticalScrollBar()->setValue(pane_.verticalScrollBar()->minimum());
    }
}

std::optional<ReportPosition> THtmlCheck::PositionAtPaneLine(int line) const {
    const QTextBlock block = pane_.document()->findBlockByNumber(line);
    if (!block.isValid()) {
        return std::nullopt;
    }
    return PositionInReportLine(block.text());
}

bool THtmlCheck::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: while the pane is being destroyed its viewport must not be asked for.
    if (event->type() == QEvent::MouseButtonDblClick && watched == pane_.viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QTextCursor at = pane_.cursorForPosition(mouse->position().toPoint());
        if (const auto position = PositionAtPaneLine(at.blockNumber())) {
            if (!checkedFile_.isEmpty()) {
                emit positionPicked(checkedFile_, *position);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tw
