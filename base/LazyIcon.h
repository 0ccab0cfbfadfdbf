#pragma once
// Icons read from their file only when first drawn. An icon made from an SVG file is parsed
// at once, which for the eighty toolbar buttons is a good share of start-up; most are on
// pages or in menus not yet shown, and some buttons are never shown at all.

#include <QIcon>
#include <QString>

namespace tw {

// An icon for the picture in `path` (a resource such as ":/icons/main/new.svg"); the file is
// read the first time the icon is painted or asked for a pixmap.
QIcon LazyIcon(const QString& path);

}  // namespace tw
