#pragma once
// The two page skeletons: the fixed template of "New HTML" with its marked header, body and
// footer sections, and the New Page wizard's page with its title and the BODY colours.

#include <QColor>
#include <QString>

#include "markup/EditScript.h"

namespace tw {

// What "New HTML" writes into the fresh document.
EditScript NewHtmlTemplate();

// One of the wizard's colours: its colour edit's text ("clWhite", "clred", "$0000FF",
// "#12AB05") and the colour its sample shows (the last text that named a colour).
struct PageColor {
    QString text;
    QColor shown;
};

// The wizard's five colours as they start.
struct PageColors {
    PageColor background{QStringLiteral("clWhite"), QColor(0xFF, 0xFF, 0xFF)};
    PageColor text{QStringLiteral("clBlack"), QColor(0, 0, 0)};
    PageColor link{QStringLiteral("clred"), QColor(0xFF, 0, 0)};
    PageColor visitedLink{QStringLiteral("clblue"), QColor(0, 0, 0xFF)};
    PageColor activeLink{QStringLiteral("clfuchsia"), QColor(0xFF, 0, 0xFF)};
};
// The wizard's page: the design's HTML 3.2 head, or with `html5` the HTML5 head
// ("<!DOCTYPE html>", the language `lang` on HTML, "<META CHARSET=\"utf-8\">").
EditScript NewPageMarkup(const QString& title, const PageColors& colors, bool html5 = false,
                         const QString& lang = QStringLiteral("en"));

// A colour as the wizard writes it: one of the sixteen named colours typed in the toolkit's
// form ("clWhite", "clred") by its name as typed ("White", "red"); any other text - a number,
// "#RRGGBB", a system colour name, a text that names no colour - as ColorToHtmlText of the
// colour the sample shows.
QString ColorAttributeText(const PageColor& colour);

}  // namespace tw
