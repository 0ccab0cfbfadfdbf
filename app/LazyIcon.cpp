/*
 * Wraps a path in an icon engine that builds the real QIcon only the first time it is painted or
 * measured, then forwards every request to it. Copies made through clone start unloaded again.
 */
#include "app/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace tw {

namespace {

class LazyIconEngine final : public QIconEngine {
  public:
    explicit LazyIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The scale is passed on as the device pixel ratio of the pixmap overload.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new LazyIconEngine(path_); }
    QString key() const override { return QStringLiteral("tw-lazy"); }
    QString iconName() override { return path_; }
    // Answers from the path alone, so asking whether the icon is null never loads it.
    bool isNull() override { return path_.isEmpty(); }

  private:
    // The optional stays empty until the first request, then holds the icon built from the path
    // for every later call.
    const QIcon& icon() {
        if (!icon_) {
            icon_.emplace(path_);
        }
        return *icon_;
    }
    QString path_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon LazyIcon(const QString& path) {
    return QIcon(new LazyIconEngine(path));
}

}  // namespace tw
