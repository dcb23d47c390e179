#include "MiseEnPageBordereau.h"

const QString LIBELLE_PRODUIT_NOTES = QStringLiteral("TALVEN Duruzi - Gestion des notes et bulletins");

namespace {
constexpr double kHaut = 4;
} // namespace

TQuickRep* NouveauBordereau(QObject* owner, TQROrientation orientation, const QString& titre)
{
    auto* rep = new TQuickRep(owner, QStringLiteral("QuickRep1"));
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = orientation;
    rep->Page.SetMargins(10, 10, 8, 8);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 9;
    rep->ReportTitle = titre;
    return rep;
}

TQRLabel* TexteBordereau(TQRBand* band, const QString& nom, double left, double top, double width, const QString& texte, bool gras,
                         TAlignment alignement)
{
    TQRLabel* l = band->AddLabel(nom, left, top, width, kHaut, texte);
    l->Font.Bold = gras;
    l->Alignment = alignement;
    return l;
}

QVector<TQRLabel*> AjouterTetes(TQRBand* band, const QVector<double>& bords, const QStringList& titres, double hauteur, int premiere,
                                const QString& nom)
{
    QVector<TQRLabel*> tetes;
    for (int i = 0, c = premiere; i < titres.size() && c + 1 < bords.size(); ++i, ++c) {
        TQRLabel* l = band->AddLabel(nom.arg(i + 1), bords[c], 1, bords[c + 1] - bords[c], hauteur, titres[i]);
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Color = QColor(0xD9, 0xD9, 0xD9);
        l->Frame.SetAll(true);
        tetes << l;
    }
    return tetes;
}

void AjouterCadres(TQRBand* band, const QVector<double>& bords, double hauteur)
{
    for (int c = 0; c + 1 < bords.size(); ++c) {
        TQRShape* cadre = band->AddShape(QStringLiteral("QRShapeCadre%1").arg(c + 1), bords[c], 0, bords[c + 1] - bords[c], hauteur);
        cadre->BrushClear = true;
    }
}

TQRLabel* AjouterPiedBordereau(TQuickRep* rep, double largeur)
{
    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 6);
    footer->AddShape(QStringLiteral("QRShapePied"), 0, 0, largeur, 0.3, qrsHorLine);
    TQRLabel* copyright = TexteBordereau(footer, QStringLiteral("QRLabelCopyRight"), 0, 1, 85, LIBELLE_PRODUIT_NOTES);
    TQRSysData* imprime = footer->AddSysData(QStringLiteral("QRSysDataImprime"), 85, 1, 65, kHaut, qrsDateTime, QStringLiteral("Imprimé le "));
    imprime->Alignment = taCenter;
    TQRSysData* page = footer->AddSysData(QStringLiteral("QRSysDataPage"), largeur - 40, 1, 40, kHaut, qrsPageNumber, QStringLiteral("Page "));
    page->Alignment = taRightJustify;
    return copyright;
}

QVector<TQRLabel*> AjouterTauxReussite(TQuickRep* rep, double largeur)
{
    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 24);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, largeur, 0.3, qrsHorLine);
    return {TexteBordereau(summary, QStringLiteral("QRLabel1"), 0, 3, 60, QStringLiteral("Taux de réussite:"), true),
            TexteBordereau(summary, QStringLiteral("QRLabel7"), 5, 8, 60, QStringLiteral("- Global: ")),
            TexteBordereau(summary, QStringLiteral("QRLabel8"), 5, 13, 60, QStringLiteral("- Filles: ")),
            TexteBordereau(summary, QStringLiteral("QRLabel10"), 5, 18, 60, QStringLiteral("- Garçons: "))};
}
