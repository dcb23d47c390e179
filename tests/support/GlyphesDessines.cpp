#include "GlyphesDessines.h"

#include "ReportRender.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

// Image pixels per millimetre: a twentieth of a millimetre, finer than the strokes of a 6-point text.
constexpr double ParMm = 20;

// A pixel of ink: darker than the light grey the edges of antialiased strokes leave.
bool Encre(QRgb p)
{
    return std::min({qRed(p), qGreen(p), qBlue(p)}) < 170;
}

QString Nommer(const TQRPageItem& item)
{
    return item.Name + QStringLiteral(" « ") + item.Text + QStringLiteral(" »");
}

QString Mm(const QRectF& r)
{
    return QStringLiteral("[%1 ; %2 - %3 ; %4 mm]")
        .arg(r.left(), 0, 'f', 2)
        .arg(r.top(), 0, 'f', 2)
        .arg(r.right(), 0, 'f', 2)
        .arg(r.bottom(), 0, 'f', 2);
}

// The ink of the lines the page draws (shapes, frames' sides), in millimetres.
struct TTraitDessine {
    QRectF Encre;
    QString Nom;
};

QVector<TTraitDessine> TraitsDessines(const TQRPreparedPage& page)
{
    QVector<TTraitDessine> traits;
    for (const TQRPageItem& i : page.Items) {
        const QRectF r = i.Rect.normalized();
        if (i.Kind == TQRPageItem::ikShape && i.PenWidth > 0) {
            // Drawn as QRRenderPage draws them: a rectangle's sides inside its box, a line centred.
            const double pw = i.PenWidth * QRMmPerPixel;
            switch (i.Shape) {
            case qrsRectangle:
                traits.append({QRectF(r.left(), r.top(), pw, r.height()), i.Name});
                traits.append({QRectF(r.right() - pw, r.top(), pw, r.height()), i.Name});
                traits.append({QRectF(r.left(), r.top(), r.width(), pw), i.Name});
                traits.append({QRectF(r.left(), r.bottom() - pw, r.width(), pw), i.Name});
                break;
            case qrsHorLine: traits.append({QRectF(r.left(), r.center().y() - pw / 2, r.width(), pw), i.Name}); break;
            case qrsVertLine: traits.append({QRectF(r.center().x() - pw / 2, r.top(), pw, r.height()), i.Name}); break;
            }
        }
        if (i.Frame.Any()) {
            // Centred on the box's edges; a solid line's square caps reach half its width further.
            const double fw = i.Frame.Width * QRMmPerPixel, h = fw / 2;
            const double cap = i.Frame.Style == Qt::SolidLine ? h : 0;
            if (i.Frame.DrawLeft) traits.append({QRectF(r.left() - h, r.top() - cap, fw, r.height() + 2 * cap), i.Name});
            if (i.Frame.DrawRight) traits.append({QRectF(r.right() - h, r.top() - cap, fw, r.height() + 2 * cap), i.Name});
            if (i.Frame.DrawTop) traits.append({QRectF(r.left() - cap, r.top() - h, r.width() + 2 * cap, fw), i.Name});
            if (i.Frame.DrawBottom) traits.append({QRectF(r.left() - cap, r.bottom() - h, r.width() + 2 * cap, fw), i.Name});
        }
    }
    return traits;
}

// Whether two boxes share more than a sliver.
bool Chevauche(const QRectF& a, const QRectF& b, double eps)
{
    const QRectF c = a.intersected(b);
    return c.width() > eps && c.height() > eps;
}

} // namespace

QVector<QRectF> GlyphesDessines(const TQRPageItem& item)
{
    if (item.Kind != TQRPageItem::ikText || item.Text.isEmpty()) return {};
    TQRPageItem seul = item;
    seul.Frame = TQRFrame();
    seul.Background = QColor();
    // The renderer cuts a text at its box: a millimetre around it holds all its ink.
    const QRectF zone = item.Rect.normalized().adjusted(-1, -1, 1, 1);
    QImage image(QSize(qCeil(zone.width() * ParMm), qCeil(zone.height() * ParMm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(ParMm * 1000));
    image.setDotsPerMeterY(qRound(ParMm * 1000));
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(-zone.left() * ParMm, -zone.top() * ParMm);
        TQRPreparedPage page;
        page.Items.append(seul);
        QRRenderPage(p, page, ParMm);
    }
    // The separate strokes of ink (pixels touching by a side or a corner), each as its box.
    const int w = image.width(), h = image.height();
    QVector<char> vu(qsizetype(w) * h, 0);
    QVector<QRectF> glyphes;
    QVector<QPoint> pile;
    for (int y = 0; y < h; ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (vu[qsizetype(y) * w + x] || !Encre(ligne[x])) continue;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            vu[qsizetype(y) * w + x] = 1;
            pile = {QPoint(x, y)};
            while (!pile.isEmpty()) {
                const QPoint q = pile.takeLast();
                x0 = std::min(x0, q.x()), x1 = std::max(x1, q.x()), y0 = std::min(y0, q.y()), y1 = std::max(y1, q.y());
                for (int ny = std::max(0, q.y() - 1); ny <= std::min(h - 1, q.y() + 1); ++ny) {
                    const auto* l = reinterpret_cast<const QRgb*>(image.constScanLine(ny));
                    for (int nx = std::max(0, q.x() - 1); nx <= std::min(w - 1, q.x() + 1); ++nx) {
                        char& v = vu[qsizetype(ny) * w + nx];
                        if (!v && Encre(l[nx])) {
                            v = 1;
                            pile.append(QPoint(nx, ny));
                        }
                    }
                }
            }
            glyphes.append(QRectF(zone.left() + x0 / ParMm, zone.top() + y0 / ParMm, (x1 - x0 + 1) / ParMm, (y1 - y0 + 1) / ParMm));
        }
    }
    return glyphes;
}

QVector<TTexteDessine> GlyphesDessines(const TQRPreparedPage& page)
{
    QVector<TTexteDessine> textes;
    for (const TQRPageItem& i : page.Items) {
        if (i.Kind != TQRPageItem::ikText || i.Text.isEmpty()) continue;
        QVector<QRectF> g = GlyphesDessines(i);
        if (!g.isEmpty()) textes.append({&i, std::move(g)});
    }
    return textes;
}

QStringList GlyphesSousUneImage(const QVector<TTexteDessine>& textes, const TQRPreparedPage& page)
{
    QStringList fautes;
    for (const TQRPageItem& image : page.Items) {
        if (image.Kind != TQRPageItem::ikImage) continue;
        const QRectF boite = image.Rect.normalized();
        for (const TTexteDessine& t : textes) {
            int n = 0;
            for (const QRectF& g : t.Glyphes) n += Chevauche(g, boite, 0.05);
            if (n)
                fautes << Nommer(*t.Item) + QStringLiteral(" : %1 glyphe(s) sous l'image %2 %3").arg(n).arg(image.Name, Mm(boite));
        }
    }
    return fautes;
}

QStringList GlyphesHorsDeLeurBoite(const QVector<TTexteDessine>& textes)
{
    // The side bearings of a glyph's ink may reach a little past its advance.
    constexpr double tolerance = 0.1;
    QStringList fautes;
    for (const TTexteDessine& t : textes) {
        // The renderer cuts a text at its box: drawn again in a box with room to spare below and on
        // the sides its alignment leaves free (its lines stay where they were), what the box cut
        // shows past its edges.
        TQRPageItem large = *t.Item;
        const QRectF r = t.Item->Rect.normalized();
        const double w = QRMeasureText(large.Font, large.Text, 0, false).width() + r.width();
        large.Rect = r;
        large.Rect.setBottom(r.bottom() + 3 * r.height() + 5);
        if (!large.WordWrap) {
            if (large.Alignment == taLeftJustify) large.Rect.setRight(r.right() + w);
            else if (large.Alignment == taRightJustify) large.Rect.setLeft(r.left() - w);
            else large.Rect.adjust(-w, 0, w, 0);
        }
        const double gauche = r.left() + t.Item->TextMargin - tolerance, droite = r.right() - t.Item->TextMargin + tolerance;
        QRectF hors;
        for (const QRectF& g : GlyphesDessines(large))
            if (g.left() < gauche || g.right() > droite || g.bottom() > r.bottom() + tolerance) hors |= g;
        if (!hors.isNull())
            fautes << Nommer(*t.Item) + QStringLiteral(" : encre %1 hors de sa boîte %2").arg(Mm(hors), Mm(r));
    }
    return fautes;
}

QStringList GlyphesBarres(const QVector<TTexteDessine>& textes, const TQRPreparedPage& page, double marge)
{
    const QVector<TTraitDessine> traits = TraitsDessines(page);
    QStringList fautes;
    for (const TTexteDessine& t : textes)
        for (const TTraitDessine& trait : traits)
            for (const QRectF& g : t.Glyphes)
                if (Chevauche(g.adjusted(-marge, -marge, marge, marge), trait.Encre, 1e-6)) {
                    fautes << Nommer(*t.Item) + QStringLiteral(" : glyphe %1 touché par le trait %2 %3").arg(Mm(g), trait.Nom, Mm(trait.Encre));
                    break;
                }
    return fautes;
}

QStringList TextesQuiSeTouchent(const QVector<TTexteDessine>& textes, double ecart)
{
    QStringList fautes;
    for (int a = 0; a < textes.size(); ++a)
        for (int b = a + 1; b < textes.size(); ++b) {
            bool touche = false;
            for (const QRectF& ga : textes[a].Glyphes) {
                const QRectF large = ga.adjusted(-ecart, -ecart, ecart, ecart);
                for (const QRectF& gb : textes[b].Glyphes)
                    if (Chevauche(large, gb, 1e-6)) {
                        touche = true;
                        break;
                    }
                if (touche) break;
            }
            if (touche) fautes << Nommer(*textes[a].Item) + QStringLiteral(" touche ") + Nommer(*textes[b].Item);
        }
    return fautes;
}
