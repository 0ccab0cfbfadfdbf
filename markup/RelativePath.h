#pragma once
// Link values for picked files: the path from the active document's folder to a file the
// user picked, written as a URL path, and the one conversion Okay applies to a typed link
// or picture source (a Windows drive path becomes a file URL).

#include <QString>

namespace tw {

// True for a document that was never saved: its file name is empty, shorter than four
// characters, "Untitled" or has no folder.
bool IsNeverSaved(const QString& documentPath);

// `path` with every character that cannot stand in a URL path percent-encoded (as UTF-8):
// control characters, space, "\"", "#", "%", "<", ">", "?", "[", "\\", "]", "^", "`", "{", "|",
// "}". Letters outside ASCII, "/" and the rest stay as they are.
QString EncodeUrlPath(const QString& path);

// A path the user typed, made fit for a URL: what cannot stand in one is percent-encoded as
// EncodeUrlPath does, but the user's "?" (a query), first "#" (a fragment) and "%" escapes
// ("%20") stay as typed. "C:/my web/p.htm#top" gives "C:/my%20web/p.htm#top".
QString EncodeTypedUrlPath(const QString& path);

// The value written in markup for the file `picked` linked from the document saved at
// `documentPath`: the relative path from the document's folder to the file in URL form
// ("pics/a.gif", "../../x.gif", "my%20pics/a%20b.gif"), keeping the file's own letter case.
// For a document never saved, the file's file:// URL ("file:///web/img/b.gif").
QString RelativeLinkPath(const QString& documentPath, const QString& picked);

// What Okay writes for a typed HREF or SRC value: a Windows drive path ("C:\web\a.gif")
// becomes a file URL ("file:///C:/web/a.gif", its query, fragment and escapes kept as
// EncodeTypedUrlPath keeps them); every other text - an address with a scheme
// such as "http:" or "mailto:", a relative path - is written unchanged.
QString LinkTargetValue(const QString& typed);

}  // namespace tw
