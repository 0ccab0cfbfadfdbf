/*
 * Builds each tag as one string by joining Attribute pieces in a fixed order. Link and image
 * targets go through LinkTargetValue, and colours go through ColorToHtmlText. All other field
 * texts are written exactly as given.
 */
#include "markup/TagMarkup.h"

#include "markup/ColorText.h"
#include "markup/RelativePath.h"

namespace tw {

namespace {

// NAME="value" with the value as given.
QString Attribute(const char* name, const QString& value) {
    // Attribute("BORDER", "0") gives BORDER="0"; the value goes between the quotes with no
    // escaping.
    return QLatin1String(name) + QStringLiteral("=\"") + value + u'"';
}

}  // namespace

QString AnchorOpenTag(const QString& href, const QString& target) {
    return QStringLiteral("<A ") + Attribute("HREF", LinkTargetValue(href)) + u' ' +
           Attribute("TARGET", target) + u'>';
}

QString ImageTag(const ImageFields& fields) {
    return QStringLiteral("<IMG ") + Attribute("SRC", LinkTargetValue(fields.source)) + u' ' +
           Attribute("WIDTH", fields.width) + u' ' + Attribute("HEIGHT", fields.height) + u' ' +
           Attribute("ALT", fields.alt) + u' ' + Attribute("BORDER", fields.border) + u'>';
}

QString TableOpenTag(const TableFields& fields) {
    QString tag = QStringLiteral("<TABLE ");
    // An empty width becomes "610", so the tag always has a width. The other empty fields are
    // still written, as empty values such as CELLPADDING="".
    tag += Attribute("WIDTH", fields.width.isEmpty() ? QStringLiteral("610") : fields.width) + u' ';
    tag += Attribute("CELLPADDING", fields.cellPadding) + u' ';
    tag += Attribute("CELLSPACING", fields.cellSpacing) + u' ';
    tag += Attribute("BORDER", fields.border) + u' ';
    if (!fields.align.isEmpty()) {
        tag += Attribute("ALIGN", fields.align) + u' ';
    }
    if (!fields.vAlign.isEmpty()) {
        tag += Attribute("VALIGN", fields.vAlign) + u' ';
    }
    tag += Attribute("BGCOLOR", ColorToHtmlText(fields.background)) + u' ';
    // With no background image, the space left after BGCOLOR stays before the ">", giving ...
    // BGCOLOR="..." >.
    if (fields.backImage.isEmpty()) {
        tag += u'>';
    } else {
        tag += Attribute("BACKGROUND", fields.backImage) + u'>';
    }
    return tag;
}

QString FontOpenTag(const QString& face, const QString& size, const QColor& colour) {
    return QStringLiteral("<FONT ") + Attribute("FACE", face) + u' ' + Attribute("SIZE", size) +
           u' ' + Attribute("COLOR", ColorToHtmlText(colour)) + u'>';
}

}  // namespace tw
