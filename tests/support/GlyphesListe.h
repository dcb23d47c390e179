#pragma once
// The check of a school block as the PDF file prints it (pdftotext -bbox): each word of each of its
// lines inside that line's box, no word of the page over the logo, no two lines over each other. A
// text that a box clips still reads whole in the page model: only where its glyphs are printed
// tells it.

#include "PdfMots.h"
#include "ReportTypes.h"

#include <QStringList>
#include <QVector>

// What is wrong with the school block of a page, one line per fault; empty when each named line
// prints every word of its text inside its box, clear of the logo (the item named `logo`, which
// the page must hold) and of the other lines. A line the page does not print (empty) is left out.
inline QStringList FautesBlocEcoleListe(const TQRPreparedPage& page, const QVector<TMotPdf>& mots, const QStringList& lignes,
                                        const QString& logo)
{
    constexpr double pointsParMm = 72.0 / 25.4;
    // Boxes that touch within this much (mm) are not over each other.
    constexpr double eps = 0.05;
    const auto chevauche = [](const QRectF& a, const QRectF& b) {
        const QRectF i = a.intersected(b);
        return i.width() > eps && i.height() > eps;
    };
    QStringList fautes;
    const TQRPageItem* image = page.Find(logo);
    if (!image) return {QStringLiteral("pas de logo « %1 » sur la page").arg(logo)};
    const QRectF boiteLogo = image->Rect;
    for (const TMotPdf& m : mots) {
        const QRectF mm(m.Boite.topLeft() / pointsParMm, m.Boite.size() / pointsParMm);
        // A glyph's box reaches a little above and below its ink.
        if (chevauche(mm.adjusted(0.2, 0.3, -0.2, -0.3), boiteLogo)) fautes << QStringLiteral("« %1 » imprimé sous le logo").arg(m.Texte);
    }
    QVector<const TQRPageItem*> items;
    for (const QString& nom : lignes) {
        const TQRPageItem* i = page.Find(nom);
        if (!i || i->Text.isEmpty()) continue;
        const QString quoi = nom + QStringLiteral(" « ") + i->Text + QStringLiteral(" »");
        const QStringList hors = MotsHorsDeLaBoite(*i, mots);
        if (!hors.isEmpty()) fautes << quoi + QStringLiteral(" : hors de sa boîte : ") + hors.join(QLatin1Char(' '));
        if (chevauche(i->Rect, boiteLogo)) fautes << quoi + QStringLiteral(" : sa boîte passe sous le logo");
        if (i->Font.Size < QRMinReadableSize - 1e-9) fautes << quoi + QStringLiteral(" : en %1 points").arg(i->Font.Size);
        for (const TQRPageItem* autre : items)
            if (chevauche(i->Rect, autre->Rect)) fautes << quoi + QStringLiteral(" : sur ") + autre->Name;
        items << i;
    }
    return fautes;
}
