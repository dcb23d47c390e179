/*
 * Places the labels, frames, rules and signature image of a report card's summary band at the
 * millimetre positions held in a geometry struct. One routine serves the sequence cards and
 * another the term cards; each draws its upper blocks from the top of the band and ends with the
 * shared lower blocks. No mark is read or computed: components are created under fixed names,
 * through which the filling code reaches them, so a name changed here must change there too.
 * Positions are stored as edges, and widths come from subtracting one edge from another.
 */
#include "BulletinBlocs.h"

namespace {

// Latin-1 is enough for component names, which are plain ASCII; accented captions go through
// QStringLiteral instead.
QString N(const char* nom)
{
    return QString::fromLatin1(nom);
}

// Work appreciation, observations and head's visa side by side, the two visas under them.
template <class G> void BlocsDuBas(TQRBand* s, const G& g, double tete)
{
    // Both geometry structs fit this template because they declare the lower-block measures under
    // the same names; renaming a member in just one of them stops the build. ParTop is the bottom
    // of the first two blocks and also the top of the visas under them, so the rows share that
    // edge.
    AjouterBloc(s, N("QRLabelAppreciationTravail"), g.AppG, g.Top2, g.AppD, g.ParTop, tete);
    AjouterTexte(s, N("AppreciationTravailQRLabel"), g.AppG + 1.0, g.AppTops[0], g.AppD - g.AppG - 2, {6});
    AjouterTexte(s, N("SanctionTravailQRLabel"), g.AppG + 1.0, g.AppTops[1], g.AppD - g.AppG - 2, {6});
    AjouterBloc(s, N("QRLabelObservations"), g.ObsG, g.Top2, g.ObsD, g.ParTop, tete);
    AjouterBloc(s, N("QRLabelVisaHeadmaster"), g.VisaG, g.Top2, g.VisaD, g.VisaBas, tete);
    AjouterBloc(s, N("QRLabelVisaParent"), g.AppG, g.ParTop, g.AppD, g.ParBas, tete, {10, true, taCenter});
    AjouterBloc(s, N("QRLabelVisaHeadTeacher"), g.ObsG, g.ParTop, g.ObsD, g.ParBas, tete, {10, true, taCenter});
    // AjouterImage makes a stretched square of 26.5 mm; cutting the height to 7.9 mm afterwards
    // turns it into a wide strip.
    AjouterImage(s, N("SignatureQRImage"), g.SigG, g.SigTop, 26.5)->Height = 7.9;
    AjouterTexte(s, N("QRLabelLeResponsable"), g.RespG, g.RespTop, g.VisaD - g.RespG - 0.5, {g.DateSize});
}

} // namespace

void AjouterResumeSequentiel(TQRBand* s, const TGeoResumeSequentiel& g)
{
    // Size 0 keeps the font size the label already has and changes the weight alone.
    const TStyleTexte gras{0, true};
    AjouterBloc(s, N("QRLabelDiscipline"), g.DiscG, 0, g.DiscD, g.HautBas, g.Tete);
    // Each pair holds the name of the caption and then the name of its value; the index is the
    // row, shared with the right-hand table below.
    const char* gauche[4][2] = {{"QRLabelAnscencesIjustifiees", "AbsenceNJQRLabel"},
                                {"QRLabelAbscencesJustifiees", "AbsenceJQRLabel"},
                                {"QRLabelRetards", "RetardQRLabel"},
                                {"QRLabelConsigne", "ConsigneQRLabel"}};
    const char* droite[4][2] = {{"QRLabelAvertissements", "AvertissementQRLabel"},
                                {"QRLabelBlames", "BlameQRLabel"},
                                {"QRLabelExclusions", "ExclusionTemporaireQRLabel"},
                                {"QRLabelConseilDisciplinaire", "CDQRLabel"}};
    for (int i = 0; i < 4; ++i) {
        // Each text stops 0.3 mm before the next one starts. With CapG1 = 1 and ValG1 = 21 the
        // caption is 19.7 mm wide and ends at 20.7.
        AjouterTexte(s, N(gauche[i][0]), g.CapG1, g.Lignes[i], g.ValG1 - g.CapG1 - 0.3, {g.CapSize});
        AjouterTexte(s, N(gauche[i][1]), g.ValG1, g.Lignes[i], g.CapG2 - g.ValG1 - 0.3, gras);
        AjouterTexte(s, N(droite[i][0]), g.CapG2, g.Lignes[i], g.ValG2 - g.CapG2 - 0.3, {g.CapSize});
        AjouterTexte(s, N(droite[i][1]), g.ValG2, g.Lignes[i], g.DiscD - g.ValG2 - 0.3, gras);
    }
    AjouterTexte(s, N("ExplicationMoyeenQRLabel"), g.ExplG, g.ExplTop, g.DiscD - g.ExplG, {7, true});

    AjouterBloc(s, N("QRLabelStudentWork"), g.TravG, 0, g.TravD, g.HautBas, g.Tete);
    // The heading and the total under it use the same left edge and width, so the figures stay
    // centred or aligned under their title whatever the measures.
    const double largeur = g.CoefG - g.PointsG - 0.5;
    AjouterTexte(s, N("QRLabelPoints"), g.PointsG, g.CapTop, largeur, gras);
    AjouterTexte(s, N("QRLabelCoefficient"), g.CoefG, g.CapTop, g.TravD - g.CoefG - 0.3, gras);
    AjouterTexte(s, N("TotalPointQRLabel"), g.PointsG, g.TotTop, largeur, gras);
    AjouterTexte(s, N("TotalCoefQRLabel"), g.CoefG, g.TotTop, g.TravD - g.CoefG - 0.3, gras);
    // The average, the rank and the subjects passed stay inside the student-work block: a long
    // rank ("Position: 24th ex/44") is printed smaller, never over the class profile's line.
    const char* moy[3] = {"MoyenneQRLabel", "RangQRLabel", "QRLabelSubjectsPassed"};
    for (int i = 0; i < 3; ++i)
        AjouterTexte(s, N(moy[i]), g.MoyG, g.MoyTops[i], g.TravD - g.MoyG - 0.3, {g.MoySize, true});

    AjouterBloc(s, N("QRLabelClassProfile"), g.ProfG, 0, g.ProfD, g.HautBas, g.Tete);
    const char* p1[3][2] = {{"QRLabelMoyenneClasse", "MoyenneClasseQRLabel"},
                            {"QRLabelMoyenneDernier", "MoyenneDernierQRLabel"},
                            {"QRLabelMoyennePremier", "MoyennePremierQRLabel"}};
    const char* p2[3][2] = {{"QRLabelTauxReussite", "TauxReussiteQRLabel"},
                            {"QRLabelNombreMoyenne", "NombreMoyennesQRLabel"},
                            {"QRLabelEcartType", "EcartTypeQRLabel"}};
    // The two halves of the profile share the row tops: row i prints p1[i] on the left and p2[i]
    // on the right.
    for (int i = 0; i < 3; ++i) {
        AjouterTexte(s, N(p1[i][0]), g.PCap1, g.PTops[i], g.PVal1 - g.PCap1 - 0.3, {7});
        AjouterTexte(s, N(p1[i][1]), g.PVal1, g.PTops[i], g.PCap2 - g.PVal1 - 0.3, gras);
        AjouterTexte(s, N(p2[i][0]), g.PCap2, g.PTops[i], g.PVal2 - g.PCap2 - 0.3, {7});
        AjouterTexte(s, N(p2[i][1]), g.PVal2, g.PTops[i], g.ProfD - g.PVal2 - 0.3, gras);
    }
    // The date is placed here and not with the lower blocks because the two card types take its
    // left edge from different measures: the visa column here, DateG on term cards.
    AjouterTexte(s, N("QRLabelDate"), g.VisaG + 0.5, g.DateTop, g.VisaD - g.VisaG - 1, {g.DateSize, false, taCenter});
    BlocsDuBas(s, g, g.Tete);
}

// Rows are drawn as separately named cells, not as one framed block, so that each row's shape can
// be addressed on its own. Tops must increase down the band, since a row's height is the distance
// to the next top.
void AjouterResumeTrimestriel(TQRBand* s, const TGeoResumeTrimestriel& g)
{
    const TStyleTexte gras{0, true}, centreGras{0, true, taCenter};

    // Discipline: header row, one framed row per item, rules between the period columns.
    AjouterCellule(s, N("QRShapeDisciplineHeader"), g.DiscG, 0, g.DiscD - g.DiscG, g.Tete, true);
    // The headings stand between the rules of their columns (each rule 0.5 mm wide from its left).
    AjouterTexte(s, N("QRLabelDiscipline"), g.TitreDiscG, 0.6, g.ReglesG[0] - g.TitreDiscG - 0.3, gras);
    // The first two columns are numbered for the two sequences; the term's column, the last,
    // carries no number.
    const char* titres[3] = {"TitreDiscipline1QRLabel", "TitreDiscipline2QRLabel", "TitreDisciplineQRLabel"};
    for (int c = 0; c < 3; ++c)
        AjouterTexte(s, N(titres[c]), g.TitresG[c], 0.6, (c < 2 ? g.ReglesG[c + 1] : g.DiscD) - g.TitresG[c] - 0.3, gras);
    // The three tables below run in parallel: index i must mean the same item in the cells, the
    // captions and the values, or a caption would stand beside another item's figures.
    const char* cellules[8] = {"QRShapeDisciplineAI",     "QRShapeDisciplineAJ",    "QRShapeDisciplineRetard",
                               "QRShapeDisciplineConsigne", "QRShapeDisciplineAvert", "QRShapeDisciplineBlame",
                               "QRShapeDisciplineExclusionT", "QRShapeDisciplineCD"};
    const char* captions[8] = {"QRLabelAnscencesIjustifiees", "QRLabelAbscencesJustifiees", "QRLabelRetards",
                               "QRLabelConsigne",             "QRLabelAvertissements",      "QRLabelBlames",
                               "QRLabelExclusions",           "QRLabelConseilDisciplinaire"};
    const char* valeurs[8] = {"AbsenceNJ", "AbsenceJ", "Retard", "Consigne", "Avertissement", "Blame", "ExclusionTemporaire", "CD"};
    for (int i = 0; i < 8; ++i) {
        // A row ends where the next begins, and the eighth ends at the bottom of the block. Tops
        // of 5 and 8.5 give a first row 3.5 mm high.
        const double bas = i < 7 ? g.Lignes[i + 1] : g.DiscBas;
        AjouterCellule(s, N(cellules[i]), g.DiscG, g.Lignes[i], g.DiscD - g.DiscG, bas - g.Lignes[i]);
        AjouterTexte(s, N(captions[i]), g.CapG, g.Lignes[i] + 0.5, g.ReglesG[0] - g.CapG - 0.3, {g.CapSize});
        for (int c = 0; c < 3; ++c) {
            // The value names follow the column titles: for the first item the loop yields
            // AbsenceNJ1QRLabel, AbsenceNJ2QRLabel and then AbsenceNJQRLabel for the term.
            const QString suffixe = c < 2 ? QString::number(c + 1) : QString();
            const double droite = c < 2 ? g.ReglesG[c + 1] : g.DiscD;
            AjouterTexte(s, N(valeurs[i]) + suffixe + N("QRLabel"), g.ReglesG[c] + 0.3, g.Lignes[i] + 0.5,
                         droite - g.ReglesG[c] - 0.6, centreGras);
        }
    }
    const char* regles[3] = {"QRShapeDisciplineVL", "QRShapeDisciplineVL1", "QRShapeDisciplineVL2"};
    // These rules start at 0, so they divide the header row as well as the eight item rows.
    for (int c = 0; c < 3; ++c) AjouterTraitVertical(s, N(regles[c]), g.ReglesG[c], 0, g.DiscBas);

    // Student work.
    AjouterCellule(s, N("QRShapeTravailHeader"), g.TravG, 0, g.TravD - g.TravG, g.Tete, true);
    AjouterTexte(s, N("QRLabelStudentWork"), g.TravG + 0.5, 0.6, g.TravD - g.TravG - 1, centreGras);
    const char* tCellules[4] = {"QRShapeMoyenne1", "QRShapeMoyenne2", "QRShapeTotalPoints", "QRShapeTotalCoef"};
    const char* tCaptions[4] = {"LibMoy1QRLabel", "LibMoy2QRLabel", "QRLabelPoints", "QRLabelCoefficient"};
    const char* tValeurs[4] = {"Moyenne1QRLabel", "Moyenne2QRLabel", "TotalPointQRLabel", "TotalCoefQRLabel"};
    for (int i = 0; i < 4; ++i) {
        // The last cell has no following row, so it stops 0.3 mm above the average line. With
        // TLignes[3] = 18 and MoyTops[0] = 23 it is 4.7 mm high.
        const double bas = i < 3 ? g.TLignes[i + 1] : g.MoyTops[0] - 0.3;
        AjouterCellule(s, N(tCellules[i]), g.TravG, g.TLignes[i], g.TravD - g.TravG, bas - g.TLignes[i]);
        AjouterTexte(s, N(tCaptions[i]), g.TCapG, g.TLignes[i] + 0.5, g.TRegle - g.TCapG - 0.3, {});
        AjouterTexte(s, N(tValeurs[i]), g.TValG, g.TLignes[i] + 0.5, g.TravD - g.TValG - 0.3, gras);
    }
    // This rule starts under the header, whose title spans the whole width, and ends at the same
    // height as the last cell.
    AjouterTraitVertical(s, N("QRShapeTravailEleveVL"), g.TRegle, g.TLignes[0], g.MoyTops[0] - 0.3 - g.TLignes[0]);
    // Under the student-work cells, inside their column (see the sequence cards).
    const char* moy[3] = {"MoyenneQRLabel", "RangQRLabel", "QRLabelSubjectsPassed"};
    for (int i = 0; i < 3; ++i) AjouterTexte(s, N(moy[i]), g.MoyG, g.MoyTops[i], g.TravD - g.MoyG - 0.3, {g.MoySize, true});

    // Class profile.
    AjouterCellule(s, N(g.A4 ? "QRShape35" : "QRShapeClassProfile"), g.ProfG, 0, g.ProfD - g.ProfG, g.Tete, true);
    AjouterTexte(s, N("QRLabelClassProfile"), g.ProfG + 0.5, 0.6, g.ProfD - g.ProfG - 1, centreGras);
    // On A4 the first three rows have other shape names; the last three are named alike in both
    // layouts.
    const char* pCellules[6] = {g.A4 ? "QRShape36" : "QRShapeMoyenneClasse", g.A4 ? "QRShape37" : "QRShapeMoyenneDernier",
                                g.A4 ? "QRShape53" : "QRShapeMoyennePremier", "QRShapeTauxreussite", "QRShapeNBMoyenne",
                                "QRShapeEcartType"};
    const char* pCaptions[6] = {"QRLabelMoyenneClasse", "QRLabelMoyenneDernier", "QRLabelMoyennePremier",
                                "QRLabelTauxReussite",  "QRLabelNombreMoyenne",  "QRLabelEcartType"};
    const char* pValeurs[6] = {"MoyenneClasseQRLabel", "MoyenneDernierQRLabel", "MoyennePremierQRLabel",
                               "TauxReussiteQRLabel",  "NombreMoyennesQRLabel", "EcartTypeQRLabel"};
    // The gap between the first two rows serves as the height of all six, so PLignes must be
    // evenly spaced. Tops of 5 and 8.5 give cells of 3.5 mm and a vertical rule of 21 mm.
    const double pas = g.PLignes[1] - g.PLignes[0];
    for (int i = 0; i < 6; ++i) {
        AjouterCellule(s, N(pCellules[i]), g.ProfG, g.PLignes[i], g.ProfD - g.ProfG, pas);
        AjouterTexte(s, N(pCaptions[i]), g.PCapG, g.PLignes[i] + 0.4, g.PRegle - g.PCapG - 0.3, {7});
        AjouterTexte(s, N(pValeurs[i]), g.PValG, g.PLignes[i] + 0.4, g.ProfD - g.PValG - 0.3, gras);
    }
    AjouterTraitVertical(s, N("QRShapeVerticalClassProfile"), g.PRegle, g.PLignes[0], 6 * pas);
    // The formula may run up to the left edge of the recall block, not just to the edge of the
    // class profile.
    AjouterTexte(s, N("FormuleMoyQRLabel"), g.FormG, g.FormTop, g.RapG - g.FormG - 0.3, {7});

    // Recall of averages.
    AjouterBloc(s, N("QRLabelRappelMoyennes"), g.RapG, 0, g.RapD, g.DiscBas, g.Tete, centreGras, QString(), GrisFonceBulletin());
    for (int i = 0; i < 4; ++i)
        AjouterTexte(s, QStringLiteral("RappelMoy%1QRLabel").arg(i + 1), g.RapTextG, g.RapTops[i], g.RapD - g.RapTextG - 0.3, {7});
    // A4 prints a fixed note here, while the other layout creates a differently named label and
    // gives it no text at this point.
    if (g.A4)
        AjouterTexte(s, N("ExplicationQRLabel"), g.ExplG, g.ExplTop, g.RapD - g.ExplG - 0.3, {7},
                     QStringLiteral("*NC : Non Classé"));
    else
        AjouterTexte(s, N("ExplicationMoyeenQRLabel"), g.ExplG, g.ExplTop, g.RapD - g.ExplG - 0.3, {7});

    // The date is centred between DateG and the right edge of the visa column, so moving VisaD
    // shifts it too.
    AjouterTexte(s, N("QRLabelDate"), g.DateG, g.DateTop, g.VisaD - g.DateG - 0.5, {g.DateSize, false, taCenter});
    BlocsDuBas(s, g, g.Tete);
}
