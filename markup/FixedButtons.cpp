/*
 * Holds the fixed layout of the tag toolbar as one table of pages, built the first time it is
 * asked for. Small factory helpers fill in each TagItem: writers carry a MarkupChain, openers
 * carry a window class, and grooves, labels and special kinds carry neither. Each page function
 * returns its items in left-to-right order, and TagPages() keeps all nine in one static vector.
 * FindTagItem and FindClickHandler search that vector and return pointers into it, so those
 * pointers stay valid for as long as the program runs.
 */
#include "markup/FixedButtons.h"

namespace tw {

namespace {

using Op = MarkupStep::Op;
using Kind = TagItem::Kind;

// Builds a Pair step: the first text is the opening markup and the second is the closing markup.
// Both are read as UTF-8. When run, it writes open, then close, then moves the caret to the start
// of the line.
MarkupStep pair(const char* open, const char* close) {
    return {Op::Pair, QString::fromUtf8(open), QString::fromUtf8(close)};
}
// Builds a step of any op from a single text. The close part stays empty because only Pair reads
// it.
MarkupStep form(Op op, const char* text) {
    return {op, QString::fromUtf8(text), QString()};
}
// Builds a step with no text, for the bare caret operations CaretToBlockStart and CaretUp.
MarkupStep bare(Op op) {
    return {op, QString(), QString()};
}

// A button that writes `chain`.
TagItem writer(const char* name, const char* hint, const char* icon, MarkupChain chain) {
    // The name and icon are read as Latin-1 and the hint as UTF-8. The item keeps the default
    // showHint (true) and width (23) unless the page function changes them afterwards.
    TagItem item;
    item.kind = Kind::Button;
    item.name = QString::fromLatin1(name);
    item.hint = QString::fromUtf8(hint);
    item.icon = QString::fromLatin1(icon);
    item.chain = std::move(chain);
    return item;
}

// A button that opens one of the program's windows ("" = wired by its own module).
TagItem opener(const char* name, const char* hint, const char* icon, const char* window) {
    // The chain is empty, so the button writes nothing itself; its window class decides what it
    // opens. If window is "", that field stays empty as well.
    TagItem item = writer(name, hint, icon, {});
    item.window = QString::fromLatin1(window);
    return item;
}

// A value-initialised TagItem already has kind Groove, with an empty name, hint and chain.
TagItem groove() {
    return TagItem{};
}

// A Label keeps its shown text in hint. It has no icon, no chain and no window.
TagItem label(const char* name, const char* text) {
    TagItem item;
    item.kind = Kind::Label;
    item.name = QString::fromLatin1(name);
    item.hint = QString::fromUtf8(text);
    return item;
}

// Used for the kinds that are not writers: the colour box, the Custom page's add and help buttons.
// They get no chain and no window.
TagItem special(Kind kind, const char* name, const char* hint, const char* icon) {
    TagItem item;
    item.kind = kind;
    item.name = QString::fromLatin1(name);
    item.hint = QString::fromUtf8(hint);
    item.icon = QString::fromLatin1(icon);
    return item;
}

TagPage basics() {
    // The wizard button is the only Basics item whose hint is not shown on hover.
    TagItem wizard = opener("tbtnNPWizard", "New Page Wizard", "wizard", "TfrmNPWizard");
    wizard.showHint = false;
    // The Break and Non-breaking space pairs close with one space. For example, Break writes
    // "<BR>" and then " ", giving "<BR> ", and then moves the caret to the line start. Mail to
    // writes `<A HREF="mailto:` followed by `"></A>`.
    return {"TabBasics",
            "Basics",
            true,
            {
                wizard,
                opener("btnAnchor", "Insert Anchor Tag (Link)", "anchor", "TfrmAnchor"),
                opener("tbtnInsertImage", "Insert Image", "image", "TfrmInsertImage"),
                groove(),
                writer("tbtnParagraph", "Paragraph", "paragraph", {pair("<P>", "</P>")}),
                writer("tbtnBreak", "Break", "break", {pair("<BR>", " ")}),
                writer("tbtnNBSP", "Non-breaking space", "nbsp", {pair("&nbsp;", " ")}),
                groove(),
                writer("tbtnAlignCtr", "Align Center", "align-center",
                       {pair("<P ALIGN=\"center\">", "</P>")}),
                writer("tbtnAlignRt", "Align Right", "align-right",
                       {pair("<P ALIGN=\"right\">", "</P>")}),
                groove(),
                writer("tbtnBold", "Bold", "bold", {pair("<B>", "</B>")}),
                writer("tbtnItalic", "Italic", "italic", {pair("<I>", "</I>")}),
                writer("tbtnUnderline", "Underline", "underline", {pair("<U>", "</U>")}),
                groove(),
                opener("tbtnCharMap", "Insert Symbol", "symbol", "TfrmCharMap"),
                writer("tbtnEmail", "Mail to", "mailto", {pair("<A HREF=\"mailto:", "\"></A>")}),
            }};
}

TagPage fonts() {
    // The colour box has no icon and is 145 pixels wide. Preformatted Text is set to 25 pixels,
    // while every other item here keeps the default 23.
    TagItem colour = special(Kind::ColorBox, "RzcboToolfcolor1", "Font Color", "");
    colour.width = 145;
    TagItem pre = writer("ToolbarButton978", "Preformatted Text", "pre", {pair("<PRE>", "</PRE>")});
    pre.width = 25;
    return {"TabFonts1",
            "Fonts",
            true,
            {
                opener("tbtnFont1", "Font", "font", "TfrmFont"),
                writer("tbtnFplus1", "Font Size +1", "font-plus",
                       {pair("<FONT SIZE=\"+1\">", "</FONT>")}),
                writer("tbtnFminus1", "Font Size -1", "font-minus",
                       {pair("<FONT SIZE=\"-1\">", "</FONT>")}),
                colour,
                pre,
                writer("ToolbarButton977", "Heading 1", "h1", {pair("<H1>", "</H1>")}),
                writer("ToolbarButton976", "Heading 2", "h2", {pair("<H2>", "</H2>")}),
                writer("ToolbarButton975", "Heading 3", "h3", {pair("<H3>", "</H3>")}),
                writer("ToolbarButton974", "Heading 4", "h4", {pair("<H4>", "</H4>")}),
                writer("ToolbarButton973", "Heading 5", "h5", {pair("<H5>", "</H5>")}),
                writer("tbtnH6", "Heading 6", "h6", {pair("<H6>", "</H6>")}),
            }};
}

TagPage frames() {
    // Frames is the only page built disabled, and its one item is a text label.
    return {"TabFrames", "Frames", false, {label("lblFramesComingSoon", "coming soon...")}};
}

TagPage forms() {
    // Text Box and Hidden Text open the same window class, and so do Option Box and Check Box. The
    // two buttons after the groove write a single tag directly, with no dialog.
    return {"TabForms",
            "Forms",
            true,
            {
                opener("tbtnFormWiz", "Form Wizard", "form-wizard", "TfrmFormWiz"),
                opener("tbtnTextbox", "Text Box", "textbox", "TfrmFormText"),
                opener("tbtnHiddenText", "Hidden Text", "hidden", "TfrmFormText"),
                opener("tbtnTextArea", "Text Area", "textarea", "TfrmTextArea"),
                opener("tbtnOptionBox", "Option Box", "radio", "TfrmFRadioCk"),
                opener("tbtnCheckbox", "Check Box", "checkbox", "TfrmFRadioCk"),
                opener("tbtnComboBox", "Combo Box", "combobox", "TfrmFCombo"),
                groove(),
                writer("tbtnSubmitBtn", "Submit Button", "submit",
                       {form(Op::Single,
                             "<INPUT TYPE=\"Submit\" NAME=\"submit1\" "
                             "VALUE=\"Submit\" ALIGN=\"\">")}),
                writer("tbtnResetbtn", "Reset Button", "reset",
                       {form(Op::Single, "<INPUT TYPE=\"RESET\">")}),
            }};
}

TagPage lists() {
    // Definition List runs as follows: a line with "<DL>", a line with "<DT>DD", the text "</DL>",
    // then the caret moves to the start of that line and up one. Definition Term and Definition
    // each write their tag as a term, moving the caret to the line end, right, then left.
    return {"TabLists",
            "Lists",
            true,
            {
                writer("tbtnULwiz", "Unordered List", "ul", {pair("<UL>", "</UL>")}),
                writer("tbtnOLwiz", "Ordered List", "ol", {pair("<OL>", "</OL>")}),
                groove(),
                writer("tbtnUL", "Unordered List", "ul", {pair("<UL>", "</UL>")}),
                writer("tbtnOL", "Ordered List", "ol", {pair("<OL>", "</OL>")}),
                writer("tbtnLI", "List Item", "li", {pair("<LI>", "</LI>")}),
                groove(),
                // The middle line is "<DT>DD", six characters, not "<DT><DD>".
                writer("tbtnDL", "Definition List", "dl",
                       {form(Op::Line, "<DL>"), form(Op::Line, "<DT>DD"), form(Op::Text, "</DL>"),
                        bare(Op::CaretToBlockStart), bare(Op::CaretUp)}),
                writer("tbtnDT", "Definition Term", "dt", {form(Op::Term, "<DT>")}),
                writer("tbtnDD", "Definition", "dd", {form(Op::Term, "<DD>")}),
                groove(),
                writer("tbtnM", "Menu", "menu", {pair("<MENU>", "</MENU>")}),
            }};
}

TagPage tables() {
    // Only Table opens a window; row, header and data cells are plain pairs.
    return {"TabTables",
            "Tables",
            true,
            {
                opener("tbtnTable", "Table", "table", "TfrmTable1"),
                writer("tbtnTR", "Table Row", "tr", {pair("<TR>", "</TR>")}),
                writer("tbtnTH", "Table Header", "th", {pair("<TH>", "</TH>")}),
                writer("tbtnTD", "Table Data  (Column)", "td", {pair("<TD>", "</TD>")}),
            }};
}

TagPage javascripts() {
    // document.write is written as the pair `document.write("` and `")`. Both parts are inserted
    // before the caret moves to the line start.
    return {"TabJavascripts",
            "Javascript",
            true,
            {
                writer("tbtnScriptTag", "Script Tag", "script",
                       {pair("<SCRIPT LANGUAGE=\"JavaScript\">", "</SCRIPT>")}),
                writer("tbtnDocumentWrite", "document.write", "document-write",
                       {pair("document.write(\"", "\")")}),
                // Writes the script date block; its handler lives with that block.
                opener("tbtnJSdate", "Insert Date (script)", "script-date", ""),
                label("lblJSMoreComing", "more coming soon..."),
            }};
}

TagPage asp() {
    // Most ASP buttons are steps, so the caret moves one to the right after the text. If / else
    // writes "<% If %>" as bare text with no caret move, then "<% Else %>" as a step. The database
    // button writes four lines, and each one splits the line after its text.
    return {
        "tabASP",
        "ASP",
        true,
        {
            writer("tbtnASPLeft", "Start", "asp-start", {form(Op::Step, "<%")}),
            writer("tbtnASPRight", "Finish", "asp-finish", {form(Op::Step, "%>")}),
            groove(),
            writer("tbtnASPIncl", "ASP Include", "asp-include",
                   {form(Op::Step, "<!--#include file=\"\"-->")}),
            writer("tbtnASPif", "If", "asp-if", {form(Op::Step, "<% if %>")}),
            writer("tbtnASPifthen", "If / else", "asp-ifelse",
                   {form(Op::Text, "<% If %>"), form(Op::Step, "<% Else %>")}),
            writer("tbtnASPend", "end", "asp-end", {form(Op::Step, "<% End if %>")}),
            groove(),
            writer("tbtnASPwr", "Response.Write", "asp-write",
                   {form(Op::Step, "<% Response.Write \"\"%>")}),
            writer("tbtnASPRF", "Request.Form", "asp-form", {form(Op::Step, "Request.Form(\"\")")}),
            writer("tbtnASPRQ", "Request.QueryString", "asp-query",
                   {form(Op::Step, "Request.QueryString(\"\")")}),
            groove(),
            writer("tbtnASPado", "Connect to DB - ADO", "asp-db",
                   {form(Op::Line, "Server.ScriptTimeout = 300"),
                    form(Op::Line, "Set conn1 = Server.CreateObject(\"ADODB.Connection\")"),
                    form(Op::Line, "conn1.Open \"dsn\", \"user\", \"password\""),
                    form(Op::Line, "conn1.Close")}),
        }};
}

TagPage custom() {
    // Items are added one by one in display order: the add button, the help button (its icon is a
    // resource path), a groove, then the fifteen slots.
    TagPage page{"TabCustom1", "Custom", true, {}};
    page.items.push_back(special(Kind::AddButton, "ToolbarButton972", "Add a Custom Button", ""));
    page.items.push_back(
        special(Kind::HelpButton, "tbtnC1help", "About these buttons...", ":/icons/main/help.svg"));
    page.items.push_back(groove());
    // The loop runs n from 1 to 15 inclusive. The slot number and the name suffix both equal n;
    // for example, n = 3 gives "tbtnCustom1_3" with slot 3. Only the first slot gets a hint.
    for (int n = 1; n <= 15; ++n) {
        TagItem slot;
        slot.kind = Kind::CustomSlot;
        slot.name = QStringLiteral("tbtnCustom1_%1").arg(n);
        slot.hint = n == 1 ? QStringLiteral("Custom Button 1") : QString();
        slot.slot = n;
        page.items.push_back(slot);
    }
    return page;
}

}  // namespace

const std::vector<TagPage>& TagPages() {
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe. The returned reference and any pointers into it stay valid until
    // exit.
    static const std::vector<TagPage> pages{basics(), fonts(),       frames(), forms(), lists(),
                                            tables(), javascripts(), asp(),    custom()};
    return pages;
}

const TagItem* FindTagItem(QStringView control) {
    // Grooves have empty names, so without this early return an empty name would match the first
    // groove.
    if (control.isEmpty())
        return nullptr;
    // The search is linear, page by page and item by item. If a name appears twice, the first
    // match wins.
    for (const TagPage& page : TagPages()) {
        for (const TagItem& item : page.items) {
            if (item.name == control)
                return &item;
        }
    }
    return nullptr;
}

const TagItem* FindClickHandler(QStringView handler) {
    // The suffix test is case-sensitive. For example, "tbtnBoldClick" loses its five-character
    // "Click" to leave "tbtnBold".
    static const QLatin1StringView click("Click");
    if (!handler.endsWith(click))
        return nullptr;
    const TagItem* item = FindTagItem(handler.chopped(click.size()));
    // A handler for a non-button control, such as the colour box "RzcboToolfcolor1Click", gives
    // nullptr. So does "Click" alone, because it chops down to the empty name, which FindTagItem
    // rejects.
    if (!item || item->kind != TagItem::Kind::Button)
        return nullptr;
    return item;
}

}  // namespace tw
