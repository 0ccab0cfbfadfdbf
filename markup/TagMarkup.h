#pragma once
// The markup the link, image, table and font dialogs write, built from their field values.
// Field texts go in as typed (no quoting, escaping or trimming); every attribute the tag
// always carries is written even when its field is empty.

#include <QColor>
#include <QString>

namespace tw {

// <A HREF="href" TARGET="target"> - the href through LinkTargetValue. Closed by "</A>".
QString AnchorOpenTag(const QString& href, const QString& target);
inline const QString kAnchorClose = QStringLiteral("</A>");

struct ImageFields {
    QString source;  // through LinkTargetValue
    QString width;
    QString height;
    QString alt;
    QString border;
};
// <IMG SRC="..." WIDTH="..." HEIGHT="..." ALT="..." BORDER="...">
QString ImageTag(const ImageFields& fields);

struct TableFields {
    QString width;  // empty: "610"
    QString cellPadding;
    QString cellSpacing;
    QString border;
    QString align;   // empty: no ALIGN
    QString vAlign;  // empty: no VALIGN
    QColor background = Qt::black;
    QString backImage;  // empty: no BACKGROUND
};
// <TABLE WIDTH=".." CELLPADDING=".." CELLSPACING=".." BORDER=".." [ALIGN=".." ][VALIGN=".." ]
// BGCOLOR=".." > - without a background image a space stands before the ">".
QString TableOpenTag(const TableFields& fields);
inline const QString kTableClose = QStringLiteral("</TABLE>");

// <FONT FACE="face" SIZE="size" COLOR="colour">; all three always written. Closed by "</FONT>".
QString FontOpenTag(const QString& face, const QString& size, const QColor& colour);
inline const QString kFontClose = QStringLiteral("</FONT>");

}  // namespace tw
