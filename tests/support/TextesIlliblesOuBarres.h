#pragma once
// The check every printout test runs on its pages: each text readable, inside its box, and clear of
// the lines the page draws (a text whose box reaches past its column or its frame is crossed by
// that column's line).

#include "ReportRender.h"
#include "ReportTypes.h"

#include <QStringList>
#include <QVector>

#include <algorithm>

// What is wrong with the texts of a page, one line per fault: a text printed under the smallest
// readable size, a text running out of its box, a text whose box a line of the page crosses (a
// column line inside it over its height, or a row line inside it over its width, more than half a
// pixel from its edges). Empty when every text is readable and between the lines of its cell.
inline QStringList TextesIlliblesOuBarres(const TQRPreparedPage& page)
{
    struct TTrait {
        bool Vertical;
        double Position, Debut, Fin;  // millimetres
        QString Nom;
    };
    QVector<TTrait> traits;
    for (const TQRPageItem& i : page.Items) {
        const QRectF r = i.Rect;
        const auto verticale = [&](double x) { traits.append({true, x, r.top(), r.bottom(), i.Name}); };
        const auto horizontale = [&](double y) { traits.append({false, y, r.left(), r.right(), i.Name}); };
        if (i.Frame.Any()) {
            if (i.Frame.DrawLeft) verticale(r.left());
            if (i.Frame.DrawRight) verticale(r.right());
            if (i.Frame.DrawTop) horizontale(r.top());
            if (i.Frame.DrawBottom) horizontale(r.bottom());
        }
        if (i.Kind == TQRPageItem::ikShape && i.PenWidth > 0) {
            if (i.Shape == qrsVertLine) verticale(r.center().x());
            else if (i.Shape == qrsHorLine) horizontale(r.center().y());
            else {
                verticale(r.left());
                verticale(r.right());
                horizontale(r.top());
                horizontale(r.bottom());
            }
        }
    }
    // A row's or a column's line drawn half a pixel inside the edge of the cells it bounds does not
    // cross them.
    const double eps = PxToMm(0.6);
    QStringList fautes;
    for (const TQRPageItem& i : page.Items) {
        if (i.Kind != TQRPageItem::ikText || i.Text.isEmpty()) continue;
        const QString quoi = i.Name + QStringLiteral(" « ") + i.Text + QStringLiteral(" » ");
        if (i.Font.Size < QRMinReadableSize - 1e-9) fautes << quoi + QStringLiteral("en %1 points").arg(i.Font.Size);
        if (!QRTextFitsItem(i)) fautes << quoi + QStringLiteral("hors de sa boîte");
        const QRectF r = i.Rect;
        for (const TTrait& t : traits) {
            const bool croise = t.Vertical ? t.Position > r.left() + eps && t.Position < r.right() - eps &&
                                                 std::min(t.Fin, r.bottom()) - std::max(t.Debut, r.top()) > eps
                                           : t.Position > r.top() + eps && t.Position < r.bottom() - eps &&
                                                 std::min(t.Fin, r.right()) - std::max(t.Debut, r.left()) > eps;
            if (croise) fautes << quoi + QStringLiteral("barré par un trait de ") + t.Nom;
        }
    }
    return fautes;
}
