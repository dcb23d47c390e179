/*
 * Lays out a one-page A4 letter as a report with fixed positions in millimetres, leaving its
 * variable labels blank for the dialog that prints it. The constructor does the whole layout: a
 * bilingual letterhead at set heights, then a body where a running height moves down after each
 * row, then the footer. Labels whose text changes are kept in public fields, so the caller only
 * has to set captions and pictures before the preview. Rows of averages that a student does not
 * need are blanked afterwards, which does not move the rest of the page.
 */
#include "DemandeTransfert.h"

#include "TextesDansLeursCases.h"
#include "QuickRep.h"

#include <QCoreApplication>

#include <algorithm>

TDemandeTransfertForm::TDemandeTransfertForm(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DemandeTransfertForm"));
    auto* rep = QuickRepDemandeDeTransfert = new TQuickRep(this, QStringLiteral("QuickRepDemandeDeTransfert"));
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poPortrait;
    rep->Page.SetMargins(10, 10, 10, 10);
    rep->Font.Name = QStringLiteral("Times New Roman");
    rep->Font.Size = 11;
    rep->ReportTitle = QStringLiteral("Demande de transfert");
    const double largeur = rep->Page.BandWidth();
    // One page: the band as high as the page leaves above its footer.
    auto* b = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), std::min(PxToMm(1044), 270.0));

    // Header: French at the left, English at the right, the logo between them.
    const double bloc = 75;
    // One counter numbers the unnamed labels and the answer lines: the letterhead takes 1 to 10
    // and the body goes on from 11, so it never gives the same number twice.
    int n = 0;
    // Adds one letterhead line to the left or right block. An empty nom gets a numbered name; a
    // named line starts without text and is returned so that a field can keep it. The lowest line
    // ends at 33.6 + 4.2 = 37.8, above the photo that starts at 42.
    auto entete = [&](bool gauche, double haut, const QString& nom = QString(), const QString& texte = QString()) {
        auto* l = b->AddLabel(nom.isEmpty() ? QStringLiteral("QRLabelEntete%1").arg(++n) : nom, gauche ? 0 : largeur - bloc, haut, bloc,
                              4.2, texte);
        l->Alignment = taCenter;
        l->Font.Size = 8;
        l->FitText = true;  // a long name or delegation is printed smaller, never past its line
        return l;
    };
    entete(true, 0, {}, QStringLiteral("REPUBLIQUE DU CAMEROUN"))->Font.Bold = true;
    entete(true, 4.2, {}, QStringLiteral("Paix-Travail-Patrie"))->Font.Italic = true;
    entete(true, 8.4, {}, QStringLiteral("----------"));
    entete(true, 12.6, {}, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
    entete(true, 16.8, {}, QStringLiteral("----------"));
    QRLabelDelegationRegionale = entete(true, 21, QStringLiteral("QRLabelDelegationRegionale"));
    QRLabelDelegationDepartementale = entete(true, 25.2, QStringLiteral("QRLabelDelegationDepartementale"));
    QRLabelNomEtablissementFrancais = entete(true, 29.4, QStringLiteral("QRLabelNomEtablissementFrancais"));
    QRLabelNomEtablissementFrancais->Font.Bold = true;
    QRLabelBoitePostaleTelephoneVilleFrancais = entete(true, 33.6, QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"));
    entete(false, 0, {}, QStringLiteral("REPUBLIC OF CAMEROON"))->Font.Bold = true;
    entete(false, 4.2, {}, QStringLiteral("Peace-Work-Fatherland"))->Font.Italic = true;
    entete(false, 8.4, {}, QStringLiteral("----------"));
    entete(false, 12.6, {}, QStringLiteral("MINISTRY OF SECONDARY EDUCATION"));
    entete(false, 16.8, {}, QStringLiteral("----------"));
    QRLabelDelegationRegionaleAnglais = entete(false, 21, QStringLiteral("QRLabelDelegationRegionaleAnglais"));
    QRLabelDelegationDepartementaleAnglais = entete(false, 25.2, QStringLiteral("QRLabelDelegationDepartementaleAnglais"));
    QRLabelNomEtablissementAnglais = entete(false, 29.4, QStringLiteral("QRLabelNomEtablissementAnglais"));
    QRLabelNomEtablissementAnglais->Font.Bold = true;
    QRLabelBoitePostaleTelephoneVilleAnglais = entete(false, 33.6, QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais"));
    const double logo = PxToMm(100);
    // Half of the width that the logo does not take goes on each side of it, which centres it in
    // the band.
    QRImageLogoEtablissement = b->AddImage(QStringLiteral("QRImageLogoEtablissement"), (largeur - logo) / 2, 0, logo, logo);
    QRImageLogoEtablissement->Stretch = true;

    const double photo = PxToMm(120);
    QRImagePhotoEleve = b->AddImage(QStringLiteral("QRImagePhotoEleve"), 0, 42, photo, photo);
    QRImagePhotoEleve->Stretch = true;
    // The sender: the head's quality and the school's name, on two lines when they are long.
    QRLabelNomResponsable = b->AddLabel(QStringLiteral("QRLabelNomResponsable"), 90, 44, largeur - 90, 12);
    auto* titre = b->AddLabel(QStringLiteral("QRLabelTitre"), 0, 76, largeur, 8, QStringLiteral("DEMANDE DE TRANSFERT"));
    titre->Alignment = taCenter;
    titre->Font.Size = 16;
    titre->Font.Bold = true;
    titre->Font.Underline = true;

    const double h = 6, g = 0, c = 75;
    // Top of the current row. fixe and valeur capture it by reference and use its value of the
    // moment, so the labels of a row must be added before y is raised. The steps lead from 86 to
    // 263 for the last label, which ends at 269. The band is at most 270 high, so making a row
    // even 2 mm taller pushes the end of the letter out of it.
    double y = 86;
    auto fixe = [&](const QString& texte, double gauche, double largeurTexte) {
        auto* l = b->AddLabel(QStringLiteral("QRLabelFixe%1").arg(++n), gauche, y, largeurTexte, h, texte);
        l->Font.Bold = true;
        return l;
    };
    auto valeur = [&](const QString& nom, double gauche, double largeurTexte) { return b->AddLabel(nom, gauche, y, largeurTexte, h); };
    fixe(QStringLiteral("A Monsieur/Madame :"), 90, 45);
    // The addressee as typed in the request's dialog, on the two lines of its box.
    QRLabelQualiteDuResponsableEtEtablissement = valeur(QStringLiteral("QRLabelQualiteDuResponsableEtEtablissement"), 135, largeur - 135);
    // valeur makes labels one row high; this one needs two, and y then moves by 2 * 6 + 2 = 14,
    // from 86 to 100.
    QRLabelQualiteDuResponsableEtEtablissement->Height = 2 * h;
    y += 2 * h + 2;
    fixe(QStringLiteral("Objet :"), g, 20)->Font.Underline = true;
    QRLabelObjet = valeur(QStringLiteral("QRLabelObjet"), 20, largeur - 20);
    y += h + 2;
    b->AddLabel(QStringLiteral("QRLabelSollicite"), g, y, largeur, h,
                QStringLiteral("J'ai l'honneur de solliciter le transfert dans votre Etablissement de l'Elève :"));
    y += h;
    QRLabelNomEleve = valeur(QStringLiteral("QRLabelNomEleve"), 20, largeur - 20);
    QRLabelNomEleve->Font.Bold = true;
    y += h;
    fixe(QStringLiteral("Né(e) le :"), g, 25);
    QRLabelDateDeNaissanceEleve = valeur(QStringLiteral("QRLabelDateDeNaissanceEleve"), 25, 45);
    fixe(QStringLiteral("A :"), 75, 10);
    QRLabelLieuDeNaissanceEleve = valeur(QStringLiteral("QRLabelLieuDeNaissanceEleve"), 85, largeur - 85);
    y += h;
    fixe(QStringLiteral("Ayant suivi la classe de :"), g, 55);
    QRLabelAncienneClasseEleve = valeur(QStringLiteral("QRLabelAncienneClasseEleve"), 55, 40);
    fixe(QStringLiteral("Année Scolaire :"), 100, 35);
    QRLabelAnneeScolaire = valeur(QStringLiteral("QRLabelAnneeScolaire"), 135, largeur - 135);
    y += h + 2;
    fixe(QStringLiteral("Résultats Obtenus :"), g, 60)->Font.Underline = true;
    y += h;
    // All six rows are made even if fewer get printed, because the dialog indexes both lists from
    // 0 to 5. The names count from 1, so QRLabelMoyenneSequence1 is at index 0. The rows take the
    // heights from 140 to 176.
    for (int i = 1; i <= 6; ++i) {
        auto* libelle = b->AddLabel(QStringLiteral("QRLabelLabelMoyenne%1").arg(i), 10, y, 55, h);
        auto* moyenne = b->AddLabel(QStringLiteral("QRLabelMoyenneSequence%1").arg(i), 65, y, 35, h);
        // Both cells are boxed on four sides, which is why hiding a row has to clear the frames as
        // well as the text.
        for (TQRLabel* l : {libelle, moyenne}) l->Frame.DrawTop = l->Frame.DrawBottom = l->Frame.DrawLeft = l->Frame.DrawRight = true;
        QRLabelLabelMoyenne << libelle;
        QRLabelMoyenneSequence << moyenne;
        y += h;
    }
    y += 2;
    fixe(QStringLiteral("Moyenne Annuelle :"), g, 45);
    QRLabelMoyenneAnnuelle = valeur(QStringLiteral("QRLabelMoyenneAnnuelle"), 45, 50);
    y += h;
    fixe(QStringLiteral("Décision du Conseil de Fin d'Année :"), g, 75);
    // c equals the width of the label before it, so the decision starts where that label ends.
    QRLabelDecisionConseil = valeur(QStringLiteral("QRLabelDecisionConseil"), c, largeur - c);
    y += h;
    fixe(QStringLiteral("Motif :"), g, 20);
    // Three rows high and wrapped, because the reason is free text that can run over several
    // lines.
    QRLabelMotif = b->AddLabel(QStringLiteral("QRLabelMotif"), 20, y, largeur - 20, 3 * h);
    QRLabelMotif->WordWrap = true;
    y += 3 * h + 2;
    QRLabelLocalite = valeur(QStringLiteral("QRLabelLocalite"), largeur - 100, 100);
    y += h;
    QRLabelResponsable = valeur(QStringLiteral("QRLabelResponsable"), largeur - 100, 100);
    QRLabelResponsable->Alignment = taCenter;
    QRLabelResponsable->Font.Bold = true;
    // Three rows for a caption of one, which leaves 12 mm free between it and the rule.
    y += 3 * h;
    auto* regle = b->AddShape(QStringLiteral("QRShapeTirets"), 0, y, largeur, 1, qrsHorLine);
    regle->PenWidth = 1;
    y += 3;
    fixe(QStringLiteral("Réponse du Chef d'Etablissement Sollicité "), g, largeur)->Font.Underline = true;
    y += h + 2;
    for (const QString& r : {QStringLiteral("- Positive :"), QStringLiteral("- Négative :")}) {
        fixe(r, 10, 25);
        // Drawn 1 mm above the bottom of its label's row: for the first answer, at 245 + 6 - 1 =
        // 250.
        b->AddShape(QStringLiteral("QRShapeLigne%1").arg(++n), 35, y + h - 1, largeur - 35, 1, qrsHorLine);
        y += h + 3;
    }
    fixe(QStringLiteral("Le Chef d'Etablissement"), largeur - 70, 70);

    // A4 is 297 mm high and the margins of 10 leave 277; a title band of at most 270 leaves room
    // for these 5.
    auto* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 5);
    auto* produit = pied->AddLabel(QStringLiteral("QRLabelProduit"), 0, 0, 120, 4,
                                   QStringLiteral("Document produit par ") + QCoreApplication::applicationName());
    produit->Font.Size = 6;
    // A long name, place, decision or reason is printed smaller, on the lines its box holds, or cut
    // with "…": never past its box.
    TextesDansLeursCases(rep);
}

// Blanks the label but keeps its place: with three averages, the rows from 158 to 176 stay as
// white space. Nothing here draws the frame again, so a report with hidden rows cannot be reused
// for six averages.
void TDemandeTransfertForm::hideQRLabel(TQRLabel* Label)
{
    Label->Frame.DrawTop = Label->Frame.DrawBottom = Label->Frame.DrawLeft = Label->Frame.DrawRight = false;
    Label->Caption.clear();
}
