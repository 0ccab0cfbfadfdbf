#pragma once
// The character code window's list: tab, line feed, carriage return, space, then every
// code from 33 to 199 with its character in the Windows-1252 code page ("65: A"), and the
// numeric character reference an entry stands for.

#include <QString>
#include <QStringList>

namespace tw {

// The 171 entries, in list order.
QStringList CharacterEntries();

// The character a code from 0 to 255 stands for in Windows-1252; the five codes that code
// page leaves unassigned stand for the control character of the same number.
QChar Windows1252Char(int code);

// "&#65;" for "65: A": "&#", the entry cut before its first ":", ";".
QString CharacterReference(const QString& entry);

}  // namespace tw
