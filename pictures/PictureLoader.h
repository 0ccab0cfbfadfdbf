#pragma once
// The picture loader behind the image dialog's preview: reads a JPEG, GIF, BMP, ICO, WMF or
// EMF file, tells its natural size and gives its top-left corner for the 90 x 90 preview.
// Damaged, truncated or lying files become an error text; nothing a file holds can crash,
// hang or end the program, and a picture declaring a huge size never allocates it.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tw {

struct LoadedPicture {
    QSize size;      // natural size in pixels, as the file declares it
    QImage preview;  // the top-left part, at most the clip size, drawn at natural scale
    QString error;   // why the picture could not be read; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads the picture at `path` (JPEG, GIF, BMP, ICO, WMF, EMF): its natural size and its
// top-left part of at most `clip` pixels. Never throws; `error` says why it failed.
LoadedPicture LoadPicture(const QString& path, QSize clip = QSize(90, 90));

// The same for a picture already in memory. `formatHint` is the file's extension (without
// the dot, any case); it only counts where the content cannot tell the format.
LoadedPicture LoadPictureFromBytes(const QByteArray& data, const QString& formatHint,
                                   QSize clip = QSize(90, 90));

}  // namespace tw
