// The script date block: both pieces go in line by line through the editor operations, in
// the line forms the tag buttons use, so that the caret ends where the user expects it.
#include "markup/ScriptDate.h"

#include "base/Prompts.h"
#include "markup/MarkupCase.h"
#include "workspace/documents/EditorCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

const QString kHeadTag = QStringLiteral("</HEAD>");

}  // namespace

const QString kHeadTagMissing = QStringLiteral(
    "</HEAD> tag not found!  Please add a <HEAD> and </HEAD> tags after your <HTML> tag. "
    "Then, retry this function. Thanks!");
const QString kHeadTagMissingShort = QStringLiteral("</HEAD> tag not found!");

const QStringList& ScriptDateDisplayPiece() {
    // The year comes from getFullYear(): getYear() counts from 1900 and would print
    // "19126" for 2026 behind a fixed "19".
    static const QStringList lines = {
        QStringLiteral("<!-- This section of code displays the current date -->"),
        QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"),
        QStringLiteral("<!--Hide JavaScript from Java-Impaired Browsers"),
        QStringLiteral("document.write(\"<TR><TD><P><B>\"+isnDays[today.getDay()]"),
        QStringLiteral("+\", \"+isnMonths[today.getMonth()]+\" \"+today.getDate()+\", \""),
        QStringLiteral("+today.getFullYear()+\"</B><P>\");"),
        QStringLiteral("// End Hiding -->"),
        QStringLiteral("</SCRIPT>"),
    };
    return lines;
}

const QStringList& ScriptDateHeadPiece() {
    static const QStringList lines = {
        QStringLiteral("<!-- This section of code goes between your HEAD and /HEAD tags.   -->"),
        QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"),
        QStringLiteral("<!-- Hide from JavaScript-Impaired Browsers"),
        QStringLiteral("var isnMonths=new Array(\"January\",\"February\",\"March\",\"April\","
                       "\"May\",\"June\",\"July\",\"August\",\"September\",\"October\","
                       "\"November\",\"December\");"),
        QStringLiteral("var isnDays= new Array(\"Sunday\",\"Monday\",\"Tuesday\",\"Wednesday\","
                       "\"Thursday\",\"Friday\",\"Saturday\",\"Sunday\");"),
        QStringLiteral("today=new Date();"),
        QStringLiteral("// End Hiding -->"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<!-- End of this js code section -->"),
    };
    return lines;
}

namespace {
// A search for the tag with the settings the Find dialog keeps, as the editor's own searches
// use them; what it found nothing of is told the user as any search's outcome.
SearchResult FindHeadTag(TMemoSource& doc) {
    doc.SetSearchText(kHeadTag);
    const SearchResult found = FindText(doc, doc.View() ? doc.View()->Search() : SearchSettings{});
    TellSearchOutcome(found);
    return found;
}
}  // namespace

void InsertScriptDate(TMemoSource& doc) {
    UndoGroup group(doc);
    MarkupCaser displayCase(LowerCaseMarkupOn()), headCase(LowerCaseMarkupOn());
    QStringList display, head;
    for (const QString& line : ScriptDateDisplayPiece()) {
        display.append(displayCase(line));
    }
    for (const QString& line : ScriptDateHeadPiece()) {
        head.append(headCase(line));
    }

    // The display piece, just after the first "</HEAD>" from line 1 on.
    doc.SetCaretLine(1);
    const int firstLine = doc.CaretLine();
    if (const SearchResult found = FindHeadTag(doc); !found) {
        // The search has shown its notice; an error of the search itself (a marked-block
        // scope with no block marked) ends the command there.
        if (found.kind == SearchResult::Kind::NotFound) {
            Prompts::get().message(kHeadTagMissing);
        }
        return;
    }
    doc.CaretLeft();
    doc.CaretRight();
    doc.SplitLine();
    doc.InsertText(display.first());
    doc.CaretRight();
    doc.CaretLeft();
    doc.SplitLine();
    for (qsizetype i = 1; i < display.size(); ++i) {
        doc.InsertText(display[i]);
        doc.CaretRight();
        doc.SplitLine();
    }
    // The line below the display piece; the caret comes back here at the end. It is taken
    // before the head piece goes in above it, so it lands on the "</HEAD>" line.
    const int below = doc.CaretLine();

    // The head piece, just before the same "</HEAD>", each line pushing the tag down. The
    // search starts on the line the first one started on: line 1, or line 0 of a page that
    // had one line only (line 1 would then miss the tag and leave half a script).
    doc.SetCaretLine(firstLine);
    if (const SearchResult found = FindHeadTag(doc); !found) {
        if (found.kind == SearchResult::Kind::NotFound) {
            Prompts::get().message(kHeadTagMissingShort);
        }
    } else {
        for (int i = 0; i < kHeadTag.size(); ++i) {
            doc.CaretLeft();
        }
        for (const QString& line : head) {
            doc.InsertText(line);
            doc.CaretRight();
            doc.CaretLeft();
            doc.SplitLine();
        }
        doc.CaretRight();
        doc.CaretLeft();
        doc.SplitLine();
        doc.CaretDown();
    }
    doc.SetCaretLine(below);
    doc.CaretDown();
}

}  // namespace tw
