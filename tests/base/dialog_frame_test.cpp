// The Okay/Cancel hover faces on their own: a button whose palette writes white text still
// gets black text on the lime and red faces when it asks for it, and keeps its palette's
// text colour otherwise.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

#include "base/DialogFrame.h"

namespace tw {
namespace {

// How many pixels of `image` are close to `colour`.
int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 &&
                std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40) {
                ++count;
            }
        }
    }
    return count;
}

TEST(OkayCancelFaces, TextColourOnTheHoverFace) {
    const struct {
        FaceText text;
        QColor shown;   // text pixels expected on the face
        QColor absent;  // the other text colour, never drawn
    } cases[] = {{FaceText::Black, Qt::black, Qt::white},
                 {FaceText::Palette, Qt::white, Qt::black}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text == FaceText::Black ? "black" : "palette");
        QWidget window;
        auto* okay = new QPushButton(QStringLiteral("MMMMMM"), &window);
        QPalette dark = okay->palette();
        dark.setColor(QPalette::ButtonText, Qt::white);
        okay->setPalette(dark);
        okay->resize(120, 40);
        auto* faces = new TOkayCancelFaces(c.text, &window);
        faces->Watch(okay, nullptr);  // a window without Cancel

        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(okay, &enter);
        ASSERT_EQ(TOkayCancelFaces::HoverFace(*okay), "lime");
        const QImage face = okay->grab().toImage();
        EXPECT_GT(pixelsNear(face, QColor(0x00, 0xFF, 0x00)), 1000);
        EXPECT_GT(pixelsNear(face, c.shown), 20);
        EXPECT_EQ(pixelsNear(face, c.absent), 0);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(okay, &leave);
        EXPECT_EQ(TOkayCancelFaces::HoverFace(*okay), "");
        EXPECT_EQ(pixelsNear(okay->grab().toImage(), QColor(0x00, 0xFF, 0x00)), 0);
    }
}

}  // namespace
}  // namespace tw
