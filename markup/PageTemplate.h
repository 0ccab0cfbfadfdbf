#pragma once
// The two page skeletons: the fixed template of "New HTML" with its marked header, body and
// footer sections, and the New Page wizard's page with its title and the BODY colours.

#include <QString>

#include "markup/EditScript.h"

namespace tw {

// What "New HTML" writes into the fresh document.
EditScript NewHtmlTemplate();

// The wizard's fields: the title and the five colour edits' texts ("clWhite", "clred").
struct PageColors {
    QString background = QStringLiteral("clWhite");
    QString text = QStringLiteral("clBlack");
    QString link = QStringLiteral("clred");
    QString visitedLink = QStringLiteral("clblue");
    QString activeLink = QStringLiteral("clfuchsia");
};
EditScript NewPageMarkup(const QString& title, const PageColors& colors);

// A colour edit's text as the wizard writes it: without its first two characters ("clWhite"
// gives "White").
QString ColorAttributeText(const QString& colorEditText);

}  // namespace tw
