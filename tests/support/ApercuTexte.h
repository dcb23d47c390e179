#pragma once
// What the preview window draws of a text of the page model: the page image of its own drawing at
// a zoom, and the check that it draws a text whole, as the PDF does (nothing of it cut by its box).

#include "ReportPreview.h"
#include "ReportTypes.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

// The image the preview window shows of a page at that zoom (1: actual size on the screen).
inline QImage ImageApercu(const TQRPageModel& modele, int page, double zoom)
{
    TQRPreview apercu(nullptr, modele);
    apercu.ShowPage(page);
    apercu.SetZoom(zoom);
    const auto* image = apercu.findChild<QLabel*>(QStringLiteral("ImagePage"));
    return image ? image->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// The smallest rectangle of the image holding every pixel that is not white (empty when none).
inline QRect EncreImage(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) != 0xFFFFFF) r |= QRect(x, y, 1, 1);
    }
    return r;
}

struct TTexteApercu {
    bool Entier = false;   // drawn in its box as drawn in a box with room to spare
    QRect Encre;           // its ink, in the image's pixels
    QRectF Boite;          // its box, in the image's pixels
};

// The text of the item alone (no frame, no background) drawn by the preview at that zoom in its own
// box, and in a box with room to spare on the side its alignment leaves free (below, for a wrapped
// text, so that its lines stay the same): the two images alike when the box cuts nothing of it.
inline TTexteApercu TexteALApercu(const TQRPageModel& modele, const TQRPageItem& item, double zoom)
{
    TQRPageItem seul = item;
    seul.Frame = TQRFrame();
    seul.Background = QColor();
    TQRPageItem large = seul;
    const double w = item.Rect.width();
    if (item.WordWrap) large.Rect.setHeight(item.Rect.height() * 3);
    else if (item.Alignment == taLeftJustify) large.Rect.setRight(item.Rect.right() + w);
    else if (item.Alignment == taRightJustify) large.Rect.setLeft(item.Rect.left() - w);
    else large.Rect.adjust(-w, 0, w, 0);
    const auto image = [&](const TQRPageItem& i) {
        TQRPageModel m;
        m.PaperSize = modele.PaperSize;
        m.Pages = {TQRPreparedPage{{i}}};
        return ImageApercu(m, 0, zoom);
    };
    const QImage dansSaBoite = image(seul), auLarge = image(large);
    TTexteApercu r;
    r.Entier = !dansSaBoite.isNull() && dansSaBoite == auLarge;
    r.Encre = EncreImage(auLarge);
    // The image's pixels per millimetre, from its width and the paper's.
    const double parMm = auLarge.width() / modele.PaperSize.width();
    r.Boite = QRectF(item.Rect.x() * parMm, item.Rect.y() * parMm, item.Rect.width() * parMm, item.Rect.height() * parMm);
    return r;
}
