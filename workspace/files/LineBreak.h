#pragma once

namespace tw {

// A document's line-break convention: what new breaks are written as.
enum class LineBreak { LF, CRLF, CR };

// A line longer than this many bytes is a long line: the editor keeps a character index for a
// document that has one, instead of counting columns over it.
inline constexpr long long kLongLine = 4096;

}  // namespace tw
