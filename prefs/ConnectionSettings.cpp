/*
 * Maps between the time-out list texts and their stored strings through the one kTimeouts table,
 * checks typed port texts, and builds the ordered list of writes a connection save makes.
 * TimeoutItems, TimeoutItemText and TimeoutStoredValue all read kTimeouts, so adding or reordering
 * a row changes the list, the lookup and the stored value together. ConnectionSettingWrites calls
 * PortFromText before it builds any write, so a throw leaves the caller with no list at all.
 */
#include "prefs/ConnectionSettings.h"

#include "base/ColorConstants.h"
#include "settings/SettingKeys.h"

namespace tw {

namespace {

struct TimeoutItem {
    const char* text;
    const char* stored;
};

constexpr TimeoutItem kTimeouts[] = {
    {"30 seconds", "30000"},   {"60 seconds", "60000"},   {"120 seconds", "120000"},
    {"240 seconds", "240000"}, {"360 seconds", "360000"},
};
// Index into kTimeouts; any change to the table's rows must keep it on the intended default.
constexpr int kDefaultTimeout = 2;  // "120 seconds"

const QColor kSilver(0xC0, 0xC0, 0xC0);

// Check-box keys store "y" or "n"; the window's FormShow treats only "y" as checked.
QString flag(bool on) {
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

}  // namespace

const QStringList& TimeoutItems() {
    // Built once, on the first call, from the table's texts in table order; the returned reference
    // lasts for the whole program.
    static const QStringList items = [] {
        QStringList list;
        for (const TimeoutItem& item : kTimeouts) {
            list << QLatin1String(item.text);
        }
        return list;
    }();
    return items;
}

QString TimeoutItemText(const QString& stored) {
    for (const TimeoutItem& item : kTimeouts) {
        if (stored == QLatin1String(item.stored)) {
            return QLatin1String(item.text);
        }
    }
    // A stored value that matches no row, such as "45000", falls back to kTimeouts[2] and shows
    // "120 seconds".
    return QLatin1String(kTimeouts[kDefaultTimeout].text);
}

QString TimeoutStoredValue(const QString& itemText) {
    for (const TimeoutItem& item : kTimeouts) {
        // The match is exact and case-sensitive, so "60 Seconds" stores the default.
        if (itemText == QLatin1String(item.text)) {
            return QLatin1String(item.stored);
        }
    }
    return QLatin1String(kTimeouts[kDefaultTimeout].stored);
}

FieldLook GroupFieldLook(bool checked, const QColor& windowColour) {
    return checked ? FieldLook{true, windowColour} : FieldLook{false, kSilver};
}

int PortFromText(const QString& fieldLabel, const QString& text) {
    int port = 0;
    try {
        // StringToInt's error is thrown again with the field label in front, giving "Proxy Port: "
        // followed by the original message.
        port = StringToInt(text);
    } catch (const ConversionError& e) {
        throw ConversionError(
            QStringLiteral("%1 %2").arg(fieldLabel, QString::fromUtf8(e.what())).toStdString());
    }
    // A text that converts but lies out of range, such as "70000", gives "Proxy Port: 70000 is not
    // a port number (0 to 65535)".
    if (port < 0 || port > 65535) {
        throw ConversionError(QStringLiteral("%1 %2 is not a port number (0 to 65535)")
                                  .arg(fieldLabel)
                                  .arg(port)
                                  .toStdString());
    }
    return port;
}

SettingWrites ConnectionSettingWrites(const ConnectionFields& fields) {
    // Both ports first, so that a bad one leaves every stored value as it was.
    if (fields.proxyUse) {
        // The result is discarded: the call is made only so that it can throw. The stored port is
        // the field's text exactly as typed.
        PortFromText(QStringLiteral("Proxy Port:"), fields.proxyPort);
    }
    if (fields.authUse) {
        PortFromText(QStringLiteral("Port:"), fields.aport);
    }

    SettingWrites writes;
    // The time-out comes first and is written whatever state the two groups are in.
    writes << SettingWrite{setting::kTimeout, TimeoutStoredValue(fields.timeout)};
    if (fields.proxyUse) {
        writes << SettingWrite{setting::kProxy, fields.proxy}
               << SettingWrite{setting::kProxyPort, fields.proxyPort}
               << SettingWrite{setting::kProxyUse, flag(true)}
               << SettingWrite{setting::kProxyUserid, fields.proxyUserid}
               << SettingWrite{setting::kProxyPass, fields.proxyPass};
    } else {
        writes << SettingWrite{setting::kProxyUse, flag(false)};
    }
    if (fields.authUse) {
        writes << SettingWrite{setting::kAuthUse, flag(true)}
               << SettingWrite{setting::kAPort, fields.aport}
               << SettingWrite{setting::kAUserid, fields.auserid}
               << SettingWrite{setting::kAPass, fields.apass};
    } else {
        writes << SettingWrite{setting::kAuthUse, flag(false)};
    }
    return writes;
}

}  // namespace tw
