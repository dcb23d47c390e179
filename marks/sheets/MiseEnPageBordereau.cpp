#include "MiseEnPageBordereau.h"

const QString LIBELLE_PRODUIT_NOTES = QStringLiteral("TALVEN Duruzi - Gestion des notes et bulletins");

namespace {
constexpr double kHaut = 4;
constexpr double kBloc = 75;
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

TBlocEcole AjouterBlocEcole(TQRBand* band, double largeur)
{
    const double droite = largeur - kBloc;
    auto bloc = [band](const char* nom, double left, int ligne, const QString& texte, bool gras) {
        return TexteBordereau(band, QLatin1String(nom), left, ligne * kHaut, kBloc, texte, gras, taCenter);
    };
    TBlocEcole b;
    bloc("QRLabelTitre1FR", 0, 0, QStringLiteral("REPUBLIQUE DU CAMEROUN"), true);
    bloc("QRLabelTitre2FR", 0, 1, QStringLiteral("Paix-Travail-Patrie"), false);
    bloc("QRLabelTitre3FR", 0, 2, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"), true);
    b.QRLabelNomEtablissementFrancais = bloc("QRLabelNomEtablissementFrancais", 0, 3, QString(), true);
    b.QRLabelDeviseFrancais = bloc("QRLabelDeviseFrancais", 0, 4, QString(), false);
    b.QRLabelBoitePostaleTelephoneVilleFrancais = bloc("QRLabelBoitePostaleTelephoneVilleFrancais", 0, 5, QString(), false);
    b.QRLabelAnneeScolaireFrancais = bloc("QRLabelAnneeScolaireFrancais", 0, 6, QString(), false);
    bloc("QRLabelTitre1EN", droite, 0, QStringLiteral("REPUBLIC OF CAMEROON"), true);
    bloc("QRLabelTitre2EN", droite, 1, QStringLiteral("Peace-Work-Fatherland"), false);
    bloc("QRLabelTitre3EN", droite, 2, QStringLiteral("MINISTRY OF SECONDARY EDUCATION"), true);
    b.QRLabelNomEtablissementAnglais = bloc("QRLabelNomEtablissementAnglais", droite, 3, QString(), true);
    b.QRLabelDeviseAnglais = bloc("QRLabelDeviseAnglais", droite, 4, QString(), false);
    b.QRLabelBoitePostaleTelephoneVilleAnglais = bloc("QRLabelBoitePostaleTelephoneVilleAnglais", droite, 5, QString(), false);
    b.QRLabelAnneeScolaireAnglais = bloc("QRLabelAnneeScolaireAnglais", droite, 6, QString(), false);
    b.LogoQRImage = band->AddImage(QStringLiteral("LogoQRImage"), (largeur - 26) / 2, 0, 26, 26);
    b.LogoQRImage->Stretch = true;
    return b;
}

void AjouterTetes(TQRBand* band, const QVector<double>& bords, const QStringList& titres, double hauteur)
{
    for (int c = 0; c < titres.size() && c + 1 < bords.size(); ++c) {
        TQRLabel* l = band->AddLabel(QStringLiteral("QRLabelColonne%1").arg(c + 1), bords[c], 1, bords[c + 1] - bords[c], hauteur, titres[c]);
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Color = QColor(0xD9, 0xD9, 0xD9);
        l->Frame.SetAll(true);
    }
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

void AjouterTauxReussite(TQuickRep* rep, double largeur)
{
    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 24);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, largeur, 0.3, qrsHorLine);
    TexteBordereau(summary, QStringLiteral("QRLabel1"), 0, 3, 60, QStringLiteral("Taux de réussite:"), true);
    TexteBordereau(summary, QStringLiteral("QRLabel7"), 5, 8, 60, QStringLiteral("- Global: "));
    TexteBordereau(summary, QStringLiteral("QRLabel8"), 5, 13, 60, QStringLiteral("- Filles: "));
    TexteBordereau(summary, QStringLiteral("QRLabel10"), 5, 18, 60, QStringLiteral("- Garçons: "));
}
