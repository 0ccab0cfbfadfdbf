#pragma once
// What the picture helper program writes back to the loader: one line of text, then the
// preview's pixels.
//   "TWPIC <width> <height> <previewWidth> <previewHeight>\n" + previewWidth * previewHeight
//   pixels, four bytes each (QRgb, this machine's byte order)
//   "TWERR <message in UTF-8>\n"

#include <QByteArray>
#include <QSize>

#include "pictures/PictureLoader.h"

namespace tw {

QByteArray EncodeHelperReply(const LoadedPicture& picture);

// Checks everything it reads: a reply that does not fit the clip or is cut short is an error.
LoadedPicture ParseHelperReply(const QByteArray& reply, QSize clip);

}  // namespace tw
