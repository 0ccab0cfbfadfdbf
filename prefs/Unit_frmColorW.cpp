#include "prefs/Unit_frmColorW.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

// The pictures are compiled into the program's library; a static library keeps them only
// when something names them.
static void InitPrefsResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(prefs);
        return true;
    }();
    (void)done;
}

namespace tw {

namespace {

// The wheel drawn from its SVG at the picture's own size.
QPixmap WheelPicture() {
    InitPrefsResources();
    QSvgRenderer renderer(QStringLiteral(":/prefs/colorwheel.svg"));
    if (!renderer.isValid()) {
        return {};
    }
    QPixmap picture(renderer.defaultSize());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

}  // namespace

TfrmColorW::TfrmColorW(QWidget* parent) : TPrefsWindow(parent) {
    setObjectName(QStringLiteral("frmColorW"));
    setWindowTitle(QStringLiteral("Tagwright - Color Wheel"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = WheelPicture();
    Image1->setPixmap(picture);
    Image1->setFixedSize(picture.size());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    setFixedSize(picture.size());
}

}  // namespace tw
