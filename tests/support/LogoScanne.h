#pragma once
// A school's logo as it scans it, at full size: flat colours, a ring, a shaded shield, thin lines.
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

inline QImage LogoScanne(int cote)
{
    QImage image(cote, cote, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fond(cote / 2.0, cote / 2.0, cote / 2.0);
    fond.setColorAt(0, QColor(240, 200, 40));
    fond.setColorAt(1, QColor(20, 90, 30));
    p.setBrush(fond);
    p.setPen(QPen(QColor(120, 20, 20), cote / 40.0));
    p.drawEllipse(QRectF(cote * 0.05, cote * 0.05, cote * 0.9, cote * 0.9));
    p.setBrush(QColor(30, 60, 150));
    p.drawRect(QRectF(cote * 0.3, cote * 0.3, cote * 0.4, cote * 0.4));
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < cote; i += 7) p.drawLine(QPointF(cote * 0.3, cote * 0.3 + i * 0.4), QPointF(cote * 0.7, cote * 0.3 + i * 0.4));
    p.end();
    return image;
}
