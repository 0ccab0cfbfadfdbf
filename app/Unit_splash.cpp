/*
 * Builds the splash window: a fixed-size black window with lime text, holding a raised panel with
 * a drawn picture above a bold greeting, centred on the primary screen's free area. A single-shot
 * timer started in the constructor closes the window once the event loop has run for the given
 * time. The greeting is set when the window is shown.
 */
#include "app/Unit_splash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

TfrmSplash::TfrmSplash(int closeAfterMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(249, 153);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::black);
    look.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00));  // lime
    setPalette(look);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    outer->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->setSpacing(0);

    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(233, 73);
    // The picture is drawn at exactly the label's size, so the label shows it unscaled.
    Image1->setPixmap(SplashPicture(233, 73));
    inner->addWidget(Image1, 0, Qt::AlignHCenter);

    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFixedSize(233, 52);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    font.setBold(true);
    Label1->setFont(font);
    inner->addWidget(Label1, 0, Qt::AlignHCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // The interval is in milliseconds; with 0 the window closes on the event loop's first pass.
    Timer1->setInterval(closeAfterMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    Timer1->start();  // fires once the event loop runs

    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(0, 0), size());
        centred.moveCenter(screen->availableGeometry().center());
        move(centred.topLeft());
    }
}

void TfrmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Label1->setText(QStringLiteral("Thanks for using Tagwright !\r"));
}

void TfrmSplash::Timer1Timer() {
    Timer1->stop();
    close();
}

QPixmap SplashPicture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lime(0x00, 0xFF, 0x00);
    const qreal cy = height / 2.0;
    const qreal h = height * 0.32;
    QPen pen(lime, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Each bracket's point lies 70 px from the middle and its arms reach 22 px inwards. At 233 by
    // 73: left is 46.5, right is 186.5, cy is 36.5 and h is about 23.4.
    const qreal left = width / 2.0 - 70, right = width / 2.0 + 70;
    p.drawPolyline(QPolygonF{{left + 22, cy - h}, {left, cy}, {left + 22, cy + h}});
    p.drawPolyline(QPolygonF{{right - 22, cy - h}, {right, cy}, {right - 22, cy + h}});
    // A pen nib between the brackets.
    QPainterPath nib;
    const qreal cx = width / 2.0;
    // The nib's tip is at the bottom middle. It widens to 28 px just above the centre line and
    // ends in a 12 px flat top.
    nib.moveTo(cx, cy + h);
    nib.lineTo(cx - 14, cy - h * 0.2);
    nib.lineTo(cx - 6, cy - h);
    nib.lineTo(cx + 6, cy - h);
    nib.lineTo(cx + 14, cy - h * 0.2);
    nib.closeSubpath();
    p.setPen(QPen(lime, 2));
    p.setBrush(QColor(0x00, 0x60, 0x00));
    p.drawPath(nib);
    // The slit runs from the tip up to a filled lime dot of radius 2.5 just above centre.
    p.drawLine(QPointF(cx, cy + h), QPointF(cx, cy - h * 0.1));
    p.setBrush(lime);
    p.drawEllipse(QPointF(cx, cy - h * 0.1), 2.5, 2.5);
    return picture;
}

}  // namespace tw
