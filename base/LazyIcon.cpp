#include "base/LazyIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSizeF>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace tw {

namespace {

// Reads the SVG file once, on first use, and keeps each drawn size. (An icon made from an
// SVG file parses it when made and again for every size drawn; the toolbars draw some thirty
// pictures before the window first shows.)
class LazyIconEngine final : public QIconEngine {
  public:
    explicit LazyIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        if (drawn.isNull()) {
            return;
        }
        QRect target(QPoint(), (QSizeF(drawn.size()) / scale).toSize());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels already; the icon sets the pixel ratio on what it returns.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                         qreal /*scale*/) override {
        QPixmap drawn = normalPixmap(size);
        if (!drawn.isNull() && mode != QIcon::Normal &&
            qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        return drawn;
    }
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QSize actual = renderer().defaultSize();
        if (!actual.isNull()) {
            actual.scale(size, Qt::KeepAspectRatio);
        }
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return {};
    }
    QIconEngine* clone() const override { return new LazyIconEngine(path_); }
    QString key() const override { return QStringLiteral("tw-lazy"); }
    QString iconName() override { return path_; }
    bool isNull() override { return path_.isEmpty(); }

  private:
    QSvgRenderer& renderer() {
        if (!renderer_) {
            renderer_ = std::make_unique<QSvgRenderer>(path_);
        }
        return *renderer_;
    }
    // The picture at `size` device pixels, keeping its proportions; null when the file is
    // missing or unreadable.
    QPixmap normalPixmap(const QSize& size) {
        const auto key = (static_cast<quint64>(static_cast<quint32>(size.width())) << 32) |
                         static_cast<quint32>(size.height());
        if (const auto found = drawn_.constFind(key); found != drawn_.constEnd()) {
            return *found;
        }
        QSvgRenderer& svg = renderer();
        QPixmap result;
        if (svg.isValid()) {
            QSize actual = svg.defaultSize();
            if (!actual.isNull()) {
                actual.scale(size, Qt::KeepAspectRatio);
            }
            if (!actual.isEmpty()) {
                QImage image(actual, QImage::Format_ARGB32_Premultiplied);
                image.fill(0x00000000);
                QPainter painter(&image);
                svg.render(&painter);
                painter.end();
                result = QPixmap::fromImage(image);
            }
        }
        drawn_.insert(key, result);
        return result;
    }

    QString path_;
    std::unique_ptr<QSvgRenderer> renderer_;
    QHash<quint64, QPixmap> drawn_;
};

}  // namespace

QIcon LazyIcon(const QString& path) {
    return QIcon(new LazyIconEngine(path));
}

}  // namespace tw
