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
    int column = 1;   // the checker's column, from 1 (a tab counts to the next multiple of 8)
};

// The character column (from 0) of the checker's `column` (from 1) in `lineText`: a tab takes
// it to the next multiple of `tabSize`, as the checker counts; beyond the line's end the
// column stands in the space after it.
int CheckerColumnInLine(const QString& lineText, int column, int tabSize = 8);

// Where F8 or Shift+F8 went: the finding's place, and its place among the document's findings
// (from 1), in the order of their lines and columns.
struct FindingStep {
    int line = -1;  // -1: the document has no findings
    int column = 0;
    int index = 0;
    int count = 0;
    QString message;
};

// The status bar text for a step: "finding 2 of 7: " and the checker's message, or that there
// is none.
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

    // How many findings `doc` has (several can share a line).
    int FindingCount(const TMemoSource& doc) const;

    // The next (previous) finding after (before) the caret, round the end; the caret goes to
    // the checker's line and column. From a finding F8 and Shift+F8 put the caret on, the next
    // (previous) one in order, also on the same place.
    FindingStep Next(TMemoSource& doc);
    FindingStep Previous(TMemoSource& doc);

  private:
    // The findings of one marked line, found again through its marker's handle.
    struct LineMessages {
        int handle = -1;
        struct Entry {
            int column = 1;  // the checker's
            QString message;
        };
        std::vector<Entry> entries;  // in the report's order
    };
    struct At {
        int line = 0;
        int column = 0;  // characters
        const LineMessages::Entry* entry = nullptr;
    };
    // Every finding of `doc` where it stands now, in order.
    std::vector<At> places(const TMemoSource& doc) const;
    FindingStep step(TMemoSource& doc, bool forward);
    void dwellStart(int position, int x, int y);
    void forget(const TMemoSource* doc);
    TDCMemo& view_;
    // Each document's messages, by its DocumentId, in the order of their lines (which edits
    // keep).
    std::unordered_map<quint64, std::vector<LineMessages>> messages_;
    QSet<const TMemoSource*> followed_;  // buffers whose ended documents are forgotten
    // The finding F8 or Shift+F8 last went to: its document, place and index.
    struct Last {
        quint64 document = 0;
        int line = -1;
        int column = -1;
        int index = -1;
    } last_;
    bool enabled_ = true;
    bool tipShown_ = false;
};

}  // namespace tw
