#pragma once
// What the connection preferences store, as plain functions: the time-out list and its stored
// values, the look of a group's fields, and the settings a save writes. The window only moves
// texts between its controls and these functions.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tw {

// One setting to write: key in group "Settings", and its value.
using SettingWrite = QPair<QString, QString>;
using SettingWrites = QList<SettingWrite>;

// The time-out list, in list order: "30 seconds" .. "360 seconds".
const QStringList& TimeoutItems();
// The list text for a stored `Timeout` ("60000" -> "60 seconds"); any other value, the absent
// marker included, gives the default "120 seconds".
QString TimeoutItemText(const QString& stored);
// The stored value for the combo box text ("60 seconds" -> "60000"); any other text, typed by
// the user, gives the default "120000".
QString TimeoutStoredValue(const QString& itemText);

// How the edits of a proxy or authentication group look: enabled in the window colour (the
// colour edits normally have) when the group's check box is checked, otherwise disabled and
// silver.
struct FieldLook {
    bool enabled = false;
    QColor base;
};
FieldLook GroupFieldLook(bool checked, const QColor& windowColour);

// A port typed into the window: a whole decimal number from 0 to 65535. Throws
// ConversionError naming the field ("Proxy Port: ...") otherwise.
int PortFromText(const QString& fieldLabel, const QString& text);

// The texts of the connection window, as the user left them.
struct ConnectionFields {
    QString timeout;  // the combo box's text
    bool proxyUse = false;
    QString proxy, proxyPort, proxyUserid, proxyPass;
    bool authUse = false;
    QString aport, auserid, apass;
};

// Everything a save writes, in order. Both ports are checked first: a port that does not
// convert throws ConversionError and nothing is to be written at all. An unchecked group
// writes only its "n" flag, so its stored host, port, user and password stay.
SettingWrites ConnectionSettingWrites(const ConnectionFields& fields);

}  // namespace tw
