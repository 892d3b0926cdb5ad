/*
 * Draws the sun once, on the first request, and hands out a reference to that same image from then
 * on, so callers share it and need not keep a copy.
 */
#include "render/widgets/LightSourceImage.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace lk {

namespace {

// Drawn at twice the size so that it stays sharp on high-resolution screens.
QImage drawLightSource()
{
    constexpr int kScale = 2;
    // The image has 40 x 40 pixels, and the ratio of 2 makes it 20 x 20 points. The ratio is set
    // before the painter starts, so all coordinates below are in points.
    QImage image(20 * kScale, 20 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(10, 10);
    // Eight rays around a glowing disc.
    painter.setPen(QPen(QColor(232, 150, 20), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees. A ray ends 9.2 from the centre and its round cap adds half the pen
        // width, 0.8, which just reaches the edge at 10.
        const double angle = i * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * 6.8, centre + direction * 9.2);
    }
    QRadialGradient glow(centre - QPointF(1.5, 1.5), 6);
    glow.setColorAt(0, QColor(255, 252, 210));
    glow.setColorAt(0.6, QColor(255, 214, 60));
    glow.setColorAt(1, QColor(245, 170, 20));
    painter.setBrush(glow);
    painter.setPen(QPen(QColor(200, 120, 10), 0.8));
    painter.drawEllipse(centre, 5.2, 5.2);
    return image;
}

} // namespace

const QImage& lightSourceImage()
{
    static const QImage image = drawLightSource();
    return image;
}

} // namespace lk
