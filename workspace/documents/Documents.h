#pragma once
// What every part of the workspace calls the open documents.

#include <QString>

namespace tw {

// The documents open at once: one slot (buffer and tab) each.
inline constexpr int kDocumentSlots = 4;

// The name of a document that has never been saved (its tab hint and its name in questions).
inline const QString kUntitled = QStringLiteral("Untitled");

// A file name that Save cannot use: shorter than 4 characters or "Untitled" (a new document,
// the single-space name of the first tab at start, an empty ActiveFileName).
inline bool IsUnusableFileName(const QString& name) {
    return name.size() < 4 || name == kUntitled;
}

}  // namespace tw
