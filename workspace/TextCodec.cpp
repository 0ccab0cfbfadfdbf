// Placeholder: the codec lands in its own change.
#include "workspace/TextCodec.h"

namespace tw {

QString TextEncoding::Describe() const { return QStringLiteral("UTF-8"); }
DecodedText DecodeFileBytes(const QByteArray& raw) { return {raw, {}, FirstLineBreak(raw)}; }
QByteArray EncodeFileBytes(const QByteArray& utf8, const TextEncoding&) { return utf8; }
LineBreak FirstLineBreak(const QByteArray&) { return LineBreak::LF; }

}  // namespace tw
