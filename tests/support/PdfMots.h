#pragma once
// The words of a PDF file with their boxes (pdftotext -bbox), and the check that the words of a
// text of the page model are printed inside that text's box.

#include "ReportTypes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QVector>

struct TMotPdf {
    QString Texte;
    QRectF Boite;  // points from the page's top-left corner
};

// The words of each page of the file.
inline QVector<QVector<TMotPdf>> MotsPdf(const QString& chemin)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), chemin, QStringLiteral("-")});
    p.waitForFinished(-1);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression mot(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<QVector<TMotPdf>> pages;
    const QStringList morceaux = xml.split(QStringLiteral("<page "));
    for (int i = 1; i < morceaux.size(); ++i) {
        QVector<TMotPdf> page;
        for (auto it = mot.globalMatch(morceaux[i]); it.hasNext();) {
            const auto m = it.next();
            page.append({QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        pages.append(page);
    }
    return pages;
}

// The words of the item's text that the page does not print inside the item's box (a little
// allowance for the glyphs' descent); empty when every word is there.
inline QStringList MotsHorsDeLaBoite(const TQRPageItem& item, const QVector<TMotPdf>& page)
{
    constexpr double pointsParMm = 72.0 / 25.4, marge = 0.75;
    const QRectF boite = QRectF(item.Rect.x() * pointsParMm, item.Rect.y() * pointsParMm, item.Rect.width() * pointsParMm,
                                item.Rect.height() * pointsParMm)
                             .adjusted(-marge, -marge, marge, marge);
    QStringList hors;
    QVector<bool> pris(page.size(), false);
    const auto chercher = [&](const QString& m) {
        for (int i = 0; i < page.size(); ++i)
            if (!pris[i] && page[i].Texte == m && boite.contains(page[i].Boite)) return pris[i] = true;
        return false;
    };
    for (const QString& m : item.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (chercher(m)) continue;
        // A word broken at its hyphen ends one line and starts the next: each part in the box.
        bool parties = m.contains(QLatin1Char('-'));
        for (const QString& partie : m.split(QRegularExpression(QStringLiteral("(?<=-)")), Qt::SkipEmptyParts))
            parties = chercher(partie) && parties;
        if (!parties) hors << m;
    }
    return hors;
}
