#pragma once
// Tidy's findings at their lines in the editor: each reported line gets a marker in a margin
// of its own (an error as a red disc, a warning as an amber arrow, so the two differ without
// colour too), and resting the mouse on the marker or on the line's text shows the checker's
// messages for that line. The markers live in the document they were placed in: they move
// with its text as it is edited, go with it when the view shows another document, and are
// replaced at its next validation. The messages are kept here, each line's with the handle of
// its marker, so they follow the marker wherever the edits take it (onto the line above when
// their own line is joined to it).
//
// Owns the messages; the view and the documents belong to the main window.

#include <QObject>
#include <QSet>
#include <QString>

#include <unordered_map>
#include <vector>

namespace tw {

class TDCMemo;
class TMemoSource;

// One line of the checker's report that names a place.
struct Finding {
    enum class Kind { Error, Warning };
    int line = 0;  // from 0
    Kind kind = Kind::Warning;
    QString message;  // the report line as the checker wrote it
};

// Where F8 or Shift+F8 went: the line, and its place among the marked lines (from 1).
struct FindingStep {
    int line = -1;  // -1: the document has no findings
    int index = 0;
    int count = 0;
};

// The status bar text for a step: "finding 2 of 7", or that there is none.
QString FindingStepText(const FindingStep& step);

class TFindingMarkers : public QObject {
    Q_OBJECT
  public:
    // A line with both shows the error's disc: the higher marker is drawn on top.
    static constexpr int kErrorMarker = 21;
    static constexpr int kWarningMarker = 20;

    explicit TFindingMarkers(TDCMemo& view, QObject* parent = nullptr);

    // Off: nothing is placed, the margin is gone and no tool tip shows (the findings already
    // placed are removed).
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    // Removes the findings of `doc`.
    void Clear(TMemoSource& doc);
    // Replaces the findings of `doc` with `findings` (nothing when switched off). Lines past
    // the end of the document go to its last line.
    void Place(TMemoSource& doc, const std::vector<Finding>& findings);

    // The lines of `doc` that carry a marker, in order.
    std::vector<int> MarkedLines(const TMemoSource& doc) const;
    // Whether `line` carries an error marker, a warning marker.
    bool HasError(const TMemoSource& doc, int line) const;
    bool HasWarning(const TMemoSource& doc, int line) const;
    // The checker's messages for `line`, one a line; empty when it has none.
    QString MessagesAt(const TMemoSource& doc, int line) const;

    // The next (previous) marked line after (before) the caret's, round the end; the caret goes
    // to the start of that line.
    FindingStep Next(TMemoSource& doc);
    FindingStep Previous(TMemoSource& doc);

  private:
    // The messages of one marked line, found again through its marker's handle.
    struct LineMessages {
        int handle = -1;
        QString text;
    };
    FindingStep step(TMemoSource& doc, bool forward);
    void dwellStart(int position, int x, int y);
    void forget(const TMemoSource* doc);
    TDCMemo& view_;
    // Each document's messages, by its DocumentId, in the order of their lines (which edits
    // keep).
    std::unordered_map<quint64, std::vector<LineMessages>> messages_;
    QSet<const TMemoSource*> followed_;  // buffers whose ended documents are forgotten
    bool enabled_ = true;
    bool tipShown_ = false;
};

}  // namespace tw
