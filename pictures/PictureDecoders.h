#pragma once
// The decoders behind LoadPicture, one per picture format, each working on bytes in memory.
// They are called in this process for JPEG, GIF, BMP and ICO, and in the picture helper
// program for the metafiles (see PictureHelperClient.cpp); the fuzz targets call them directly.

#include <QByteArray>
#include <QSize>
#include <QString>

#include "pictures/PictureLoader.h"

namespace tw {

enum class PictureFormat { Unknown, Jpeg, Gif, Bmp, Ico, Wmf, Emf, Png, Empty };

// What the first bytes say; `extension` (no dot, any case) counts only for a metafile
// without its placeable header, whose first bytes are too plain to tell by themselves.
PictureFormat DetectPictureFormat(const QByteArray& data, const QString& extension);

// The lower-case name used between the loader and the helper program ("jpeg", "wmf", ...).
QString PictureFormatName(PictureFormat format);
PictureFormat PictureFormatFromName(const QString& name);

LoadedPicture DecodeJpeg(const QByteArray& data, QSize clip);
LoadedPicture DecodeGif(const QByteArray& data, QSize clip);
LoadedPicture DecodeBmpOrIco(const QByteArray& data, PictureFormat format, QSize clip);
LoadedPicture DecodeWmf(const QByteArray& data, QSize clip);
LoadedPicture DecodeEmf(const QByteArray& data, QSize clip);

// Every format but the metafiles, in this process; a metafile format gets the error of a file
// that is no picture.
LoadedPicture DecodeRaster(const QByteArray& data, PictureFormat format, QSize clip);

// Detection and decoding together, all in this process, metafiles included (the helper
// program and the fuzz targets use it; the program itself goes through LoadPicture, so that
// the metafile libraries are never loaded into it).
LoadedPicture DecodePictureInProcess(const QByteArray& data, const QString& extension, QSize clip);

// Where the helper program that reads metafiles is, and how long it may take. By default it
// is looked for beside the program, then where the build put it; the environment variable
// TAGWRIGHT_PICTURE_HELPER names another. An empty path restores the default.
void SetPictureHelper(const QString& path, int timeoutMs = 8000);
// The helper program in use now; empty when none is found.
QString PictureHelperPath();

// Limits every decoder keeps to, whatever a file declares.
inline constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;
inline constexpr int kMaxPreviewSide = 4096;  // a larger clip asked for is cut to this

// The clip a decoder actually uses: at least 1 x 1, at most kMaxPreviewSide square.
QSize BoundedClip(QSize clip);

// An error result with `text`.
LoadedPicture PictureError(const QString& text);

}  // namespace tw
