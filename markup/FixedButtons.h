#pragma once
// The layout of the tag toolbar's nine pages and what every fixed button does: its control
// name, hint, icon, the window it opens or the chain of InsertMarkup forms it writes. The
// toolbar widget is built from this table, and its click handlers (control + "Click") run
// the chains from it.

#include <QString>
#include <QStringView>

#include <vector>

#include "markup/InsertMarkup.h"

namespace tw {

// One thing on a tag page, left to right.
struct TagItem {
    enum class Kind {
        Button,      // a fixed tag button: writes `chain`, opens `window`, or is wired outside
        Groove,      // a separator line
        ColorBox,    // the font colour box RzcboToolfcolor1
        Label,       // a fixed text (`hint` holds it)
        AddButton,   // the green "+" of the Custom page
        HelpButton,  // the help button of the Custom page
        CustomSlot,  // tbtnCustom1_1 .. tbtnCustom1_15 (`slot` says which)
    };
    Kind kind = Kind::Groove;
    QString name;          // objectName of the control
    QString hint;          // tool tip and accessible name (Label: its text)
    QString icon;          // base name of the icon under :/icons/tags/, or a resource path
                           // starting with ":" ("" = none)
    QString window;        // class of the window the button opens ("" = none)
    MarkupChain chain;     // what the button writes (empty = nothing)
    bool showHint = true;  // the hint shows as a tool tip on hover
    int width = 23;        // the button's width in pixels (all are 22 high)
    int slot = 0;          // CustomSlot: 1..15
};

// One TagButtonPage of the page control Page95Control2.
struct TagPage {
    QString name;     // objectName: "TabBasics", ...
    QString caption;  // tab text: "Basics", ...
    bool enabled = true;
    std::vector<TagItem> items;
};

// The nine pages in their order: Basics, Fonts, Frames, Forms, Lists, Tables, Javascript,
// ASP, Custom.
const std::vector<TagPage>& TagPages();

// The item named `control` on any page, or nullptr.
const TagItem* FindTagItem(QStringView control);

// The control whose click handler is `handler` ("tbtnBoldClick" -> the tbtnBold item), or
// nullptr when no fixed button has that handler.
const TagItem* FindClickHandler(QStringView handler);

}  // namespace tw
