#pragma once
// Shared set-up of the picture fuzz targets: a GUI application without a screen (Qt SVG
// draws text through fonts, which need one) and a clip that the input's first byte may vary.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QGuiApplication>

namespace tw::fuzz {

inline void StartQt() {
    static int argc = 1;
    static char name[] = "tagwright-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's image readers warn about every odd input; the fuzzer has no use for it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace tw::fuzz
