#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "base/LazyIcon.h"
#include "tests/app/MainWindowFixture.h"

namespace tw {
namespace {

bool HasInk(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// A toolbar icon read on first use draws the same picture as one read at once; a missing
// picture draws nothing instead of failing.
TEST(LazyIcon, DrawsThePictureOnFirstUse) {
    auto main = test::BuildProgram();  // makes the program's pictures available
    const QString path = QStringLiteral(":/icons/main/save.svg");
    const QIcon lazy = LazyIcon(path);
    EXPECT_FALSE(lazy.isNull());
    const QImage drawn = lazy.pixmap(QSize(24, 24)).toImage();
    EXPECT_EQ(drawn.size(), QSize(24, 24));
    EXPECT_EQ(drawn, QIcon(path).pixmap(QSize(24, 24)).toImage());
    // Greyed out for a disabled button, and sharp on a high-density screen, like the file's
    // own icon.
    EXPECT_EQ(lazy.pixmap(QSize(24, 24), QIcon::Disabled).toImage(),
              QIcon(path).pixmap(QSize(24, 24), QIcon::Disabled).toImage());
    const QPixmap dense = lazy.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(dense.size(), QSize(32, 32));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(dense.toImage(), QIcon(path).pixmap(QSize(16, 16), 2.0).toImage());
    // Painted straight onto a surface (as a menu does), centred in the given box.
    const auto painted = [](const QIcon& icon) {
        QImage image(30, 26, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(3, 1, 24, 24));
        painter.end();
        return image;
    };
    EXPECT_EQ(painted(lazy), painted(QIcon(path)));
    EXPECT_TRUE(HasInk(lazy.pixmap(QSize(16, 16))));
    EXPECT_FALSE(HasInk(LazyIcon(":/icons/main/missing.svg").pixmap(QSize(16, 16))));
}

// Every button of the main toolbar has a picture.
TEST(LazyIcon, EveryMainToolbarButtonHasAPicture) {
    auto main = test::BuildProgram();
    for (QAction* action : main->MainToolbar()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_TRUE(HasInk(action->icon().pixmap(QSize(16, 16))))
                << action->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace tw
