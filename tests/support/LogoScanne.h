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

// A school's logo drawn in two colours, blue on yellow, as a paint program stores it in a one-bit
// BMP file (182 Ko at 1,200 pixels): a ring, a shield in the middle, the school's name under it,
// thin strokes. At the middle of the picture, blue; near its corners, yellow.
inline QImage LogoDeuxCouleurs(int cote)
{
    const QRgb jaune = qRgb(250, 210, 0), bleu = qRgb(20, 50, 160);
    QImage image(cote, cote, QImage::Format_Mono);
    image.setColorTable({jaune, bleu});
    image.fill(0);
    QPainter p(&image);
    p.setPen(QPen(QColor(bleu), cote / 30.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(cote * 0.05, cote * 0.05, cote * 0.9, cote * 0.9));
    p.setBrush(QColor(bleu));
    p.drawRect(QRectF(cote / 3.0, cote * 0.29, cote / 3.0, cote * 0.42));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(cote * 3 / 40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, cote * 0.73, cote, cote / 8.0), Qt::AlignCenter, QStringLiteral("LYCEE BILINGUE"));
    for (int i = 0; i < 10; ++i) p.drawLine(QPointF(cote / 6.0 + i * cote / 15.0, cote / 5.0), QPointF(cote / 5.0 + i * cote / 15.0, cote / 3.8));
    p.end();
    return image;
}
