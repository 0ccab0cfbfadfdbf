// Placeholder: the settings store lands in its own change.
#include "settings/ini_proc.h"

namespace tw {
QString SettingsFilePath() { return {}; }
}  // namespace tw

QString ReadSetting(const QString&, const QString&) { return tw::kNotAvailable; }
void WriteSetting(const QString&, const QString&, const QString&) {}
