#pragma once
// The "Validate HTML" command on the results pane: refuses a document with unsaved changes,
// runs the checker on the saved file (tools/HtmlValidation.h), shows its report in the pane
// with the two explanatory lines, and remembers which file was checked so that a double
// click on a report line can take the caret to the place it names.
//
// Owns nothing: the pane and the documents belong to the main window.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "tools/HtmlValidation.h"

class QPlainTextEdit;

namespace tw {

class TFindingMarkers;
class TMemoSource;

class THtmlCheck : public QObject {
    Q_OBJECT
  public:
    // `revealPane` sets the splitter so that the pane shows (70 % for the editor).
    THtmlCheck(QPlainTextEdit& pane, std::function<void()> revealPane, QObject* parent = nullptr);

    // The checker to run; empty (the default): FindChecker beside the program, else on PATH.
    void SetChecker(const QString& path) { checker_ = path; }
    QString Checker() const;
    void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    int Timeout() const { return timeoutMs_; }

    // tbtnCheckhtmlClick: checks `documentPath`, the active document's file, unless
    // `document` has unsaved changes.
    // The findings of each run are marked in `document` too, when `markers` are given.
    void Run(TMemoSource* document, const QString& documentPath);
    void SetFindingMarkers(TFindingMarkers* markers) { markers_ = markers; }

    // The position named by the pane's line `line` (from 0), if it names one.
    std::optional<ReportPosition> PositionAtPaneLine(int line) const;

  signals:
    // A report line naming a position was double-clicked in the pane.
    void positionPicked(const QString& file, tw::ReportPosition position);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPlainTextEdit& pane_;
    std::function<void()> revealPane_;
    QString checker_;
    int timeoutMs_ = kCheckerTimeoutMs;
    QString checkedFile_;
    TFindingMarkers* markers_ = nullptr;
};

}  // namespace tw
