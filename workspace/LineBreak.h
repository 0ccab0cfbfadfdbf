#pragma once

namespace tw {

// A document's line-break convention: what new breaks are written as.
enum class LineBreak { LF, CRLF, CR };

}  // namespace tw
