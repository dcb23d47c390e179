/*
 * Builds the bands of the Golden report cards on a pixel grid 756 wide, converted to millimetres
 * by PxToMm, and computes the texts and sums of their subject lines. Free functions draw the
 * header, the columns and the three summary bands (sequence, term, year); most labels are created
 * empty, under fixed names, to be filled later. The form holds the report and four running sums:
 * RemettreAZero clears them, Compter adds a line to the open group, FermerGroupe shows that group
 * and moves it to the card totals. RemplirResumeGolden reads those totals, so it must run after
 * the last group is closed.
 */
#include "BulletinGoldenCommun.h"

#include "Database.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCAppreciation.h"
#include "UniteCClasse.h"
#include "UniteCCompetences.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "ReglesParametres.h"
#include "UnitParametres.h"

#include <QLocale>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Builders

namespace {
// Takes the common base of plain labels and data-bound texts, so GoldenTexte and GoldenChamp style
// their text in the same way.
void Appliquer(TQRCustomLabel* l, const TGoldenStyle& s)
{
    l->Font.Size = s.Size;
    l->Font.Bold = s.Bold;
    l->Alignment = s.Align;
    // A text longer than its box (a long name, an English caption) is printed smaller, never past it.
    l->FitText = true;
}
} // namespace

// Fill used by GoldenCadre when Gris is set: block headings, column titles and shaded value cells.
QColor GrisGolden()
{
    return QColor(0xA0, 0xA0, 0xA4);
}

// X, Y, W and H are pixels inside the band. The label is returned so that a caller can change what
// the style does not cover, such as WordWrap, or set a caption afterwards.
TQRLabel* GoldenTexte(TQRBand* Band, const QString& Name, double X, double Y, double W, double H, TGoldenStyle Style,
                      const QString& Caption)
{
    TQRLabel* l = Band->AddLabel(Name, PxToMm(X), PxToMm(Y), PxToMm(W), PxToMm(H), Caption);
    Appliquer(l, Style);
    return l;
}

// Same geometry and style as GoldenTexte, but the text comes from Field of the report's dataset,
// shaped by Mask, so no handler has to write it.
TQRDBText* GoldenChamp(TQRBand* Band, const QString& Name, double X, double Y, double W, double H, const QString& Field,
                       TGoldenStyle Style, const QString& Mask)
{
    TQRDBText* t = Band->AddDBText(Name, PxToMm(X), PxToMm(Y), PxToMm(W), PxToMm(H), Field, Mask);
    Appliquer(t, Style);
    return t;
}

// Without Gris the brush is cleared, so the frame is an outline that leaves what lies under it
// visible.
TQRShape* GoldenCadre(TQRBand* Band, const QString& Name, double X, double Y, double W, double H, bool Gris)
{
    TQRShape* s = Band->AddShape(Name, PxToMm(X), PxToMm(Y), PxToMm(W), PxToMm(H));
    s->PenWidth = 2;
    if (Gris) s->BrushColor = GrisGolden();
    else s->BrushClear = true;
    return s;
}

// The box is 2 pixels wide to match the pen. X is its left edge, so text to the right of a rule
// must start at X + 2 or later.
TQRShape* GoldenTraitVertical(TQRBand* Band, const QString& Name, double X, double Y, double H)
{
    TQRShape* s = Band->AddShape(Name, PxToMm(X), PxToMm(Y), PxToMm(2), PxToMm(H), qrsVertLine);
    s->PenWidth = 2;
    return s;
}

// Stretch makes the picture take the size of the box, so a logo or photo of any size keeps the
// layout unchanged.
TQRImage* GoldenImage(TQRBand* Band, const QString& Name, double X, double Y, double W, double H)
{
    TQRImage* i = Band->AddImage(Name, PxToMm(X), PxToMm(Y), PxToMm(W), PxToMm(H));
    i->Stretch = true;
    return i;
}

// Draws a title cell and a value cell per column from the same X and W, which keeps their edges
// aligned between the two bands. DetailH must be the height also given to GoldenValeur and
// GoldenValeurChamp, which centre their text on it.
void GoldenColonnes(TQRBand* Entete, double TitreY, double TitreH, TQRBand* Detail, double DetailH,
                    const QVector<TGoldenColonne>& Colonnes)
{
    int n = 0;
    for (const TGoldenColonne& c : Colonnes) {
        // Counts every column, including those that bring their own frame names, so a default name
        // gives the position in the list: a third column without names gets QRShapeTitre3 and
        // QRShapeCellule3 whatever the first two are called.
        ++n;
        const QString cadreTitre = c.CadreTitre.isEmpty() ? QStringLiteral("QRShapeTitre%1").arg(n) : c.CadreTitre;
        const QString cadreCellule = c.CadreCellule.isEmpty() ? QStringLiteral("QRShapeCellule%1").arg(n) : c.CadreCellule;
        GoldenCadre(Entete, cadreTitre, c.X, TitreY, c.W, TitreH, true);
        // Neighbouring cells overlap by a pixel or a few: the heading stands between the lines that
        // bound it on the page, the neighbours' lines included (made smaller or wrapped by its label
        // when narrower than its text).
        double gauche = c.X, droite = c.X + c.W;
        // Example: A at X 0, W 100 and B at X 98, W 50. For A, droite drops from 100 to 98; for B,
        // gauche rises from 98 to 100. The headings then get 98 - 0 - 4 = 94 and 148 - 100 - 4 =
        // 44 pixels.
        for (const TGoldenColonne& o : Colonnes) {
            // Compares addresses, not values: both loops walk the same vector, so this skips the
            // column itself and nothing else.
            if (&o == &c) continue;
            if (o.X > c.X && o.X < droite) droite = o.X;
            // The last test ignores a column reaching as far as this one's right edge or past it;
            // taking its edge would leave the heading no width.
            if (o.X < c.X && o.X + o.W > gauche && o.X + o.W < c.X + c.W) gauche = o.X + o.W;
        }
        // The text line is 13 pixels high, centred in the title row: for TitreH 21 it starts 4
        // pixels below TitreY.
        GoldenTexte(Entete, c.Titre, gauche + 2, TitreY + (TitreH - 13) / 2, droite - gauche - 4, 13, {7.5, true, taCenter}, c.Legende);
        // One pixel taller than the line, so the bottom border falls on the top border of the next
        // line when the bands follow each other.
        GoldenCadre(Detail, cadreCellule, c.X, 0, c.W, DetailH + 1, c.Gris);
    }
}

// The text stands 2 pixels inside the cell on both sides and is centred in height: DetailH 22
// gives a top of 4.5. It uses the column's own width, without the narrowing applied to headings.
TQRLabel* GoldenValeur(TQRBand* Detail, const QString& Name, const TGoldenColonne& Colonne, double DetailH, TGoldenStyle Style)
{
    return GoldenTexte(Detail, Name, Colonne.X + 2, (DetailH - 13) / 2, Colonne.W - 4, 13, Style);
}

// Data-bound counterpart of GoldenValeur; both must keep the same insets so that bound and
// computed values line up on a row.
TQRDBText* GoldenValeurChamp(TQRBand* Detail, const QString& Name, const TGoldenColonne& Colonne, double DetailH,
                             const QString& Field, TGoldenStyle Style, const QString& Mask)
{
    return GoldenChamp(Detail, Name, Colonne.X + 2, (DetailH - 13) / 2, Colonne.W - 4, 13, Field, Style, Mask);
}

// Two text columns of 320 pixels, at 0 and at 436, end at the full width of 756 and leave 116
// pixels between them for the logo. NationalGauche gives the names of the three left national
// lines, which differ between layouts; the right ones are fixed here.
void GoldenEntete(TQRBand* b, const QStringList& NationalGauche, bool NomPrenomFixe)
{
    const TGoldenStyle national{7.5, true, taCenter};
    const QString fr[3] = {QStringLiteral("REPUBLIQUE DU CAMEROUN"), QStringLiteral("Paix-Travail-Patrie"),
                           QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES")};
    const QString en[3] = {QStringLiteral("REPUBLIC OF CAMEROON"), QStringLiteral("Peace-Work-Fatherland"),
                           QStringLiteral("MINISTRY OF SECONDARY EDUCATION")};
    const QString nomsEn[3] = {QStringLiteral("QRLabel66"), QStringLiteral("QRLabel67"), QStringLiteral("QRLabel68")};
    for (int i = 0; i < 3; ++i) {
        // value(i) gives an empty name when the list has fewer than three entries, where indexing
        // would go out of range. The lines fall at 2, 14 and 26, above the school name at 40.
        GoldenTexte(b, NationalGauche.value(i), 0, 2 + 12 * i, 320, 12, national, fr[i]);
        GoldenTexte(b, nomsEn[i], 436, 2 + 12 * i, 320, 12, national, en[i]);
    }
    GoldenTexte(b, QStringLiteral("QRLabelNomEtablissementFrancais"), 0, 40, 320, 14, {9, true, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelDeviseFrancais"), 0, 55, 320, 12, {7, false, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"), 0, 67, 320, 12, {7, false, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelNomEtablissementAnglais"), 436, 40, 320, 14, {9, true, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelDeviseAnglais"), 436, 55, 320, 12, {7, false, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais"), 436, 67, 320, 12, {7, false, taCenter});
    // 80 pixels wide from 338, which leaves 18 pixels to the text column on either side (320 and
    // 436).
    GoldenImage(b, QStringLiteral("QRImageLogoEtablissement"), 338, 2, 80, 76);
    GoldenTexte(b, QStringLiteral("QRLabelAnneeScolaireFrancais"), 228, 82, 300, 13, {8, true, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelTitre"), 128, 97, 500, 18, {12, true, taCenter});

    // Class and student block, framed, with the photo on the right.
    GoldenCadre(b, QStringLiteral("QRShapeEleve"), 0, 118, 756, 80);
    const TGoldenStyle s{8, true};
    GoldenTexte(b, QStringLiteral("QRLabelClasse"), 6, 122, 200, 13, s);
    GoldenTexte(b, QStringLiteral("QRLabelEffectif"), 210, 122, 150, 13, s);
    GoldenTexte(b, QStringLiteral("QRLabelProfPrinc"), 364, 122, 300, 13, s);
    // The flag changes the heading label only: with it the label has a fixed caption, without it
    // another name and no caption, so something else must fill it. The student's name goes in
    // QRLabelNomPrenom either way.
    if (NomPrenomFixe) {
        GoldenTexte(b, QStringLiteral("QRLabelNomPrenomLabel"), 6, 138, 90, 13, s, QString::fromUtf8("Nom et Prénom :"));
        GoldenTexte(b, QStringLiteral("QRLabelNomPrenom"), 96, 138, 568, 13, {9, true});
    } else {
        GoldenTexte(b, QStringLiteral("NomPrenomQRLabel"), 6, 138, 90, 13, s);
        GoldenTexte(b, QStringLiteral("QRLabelNomPrenom"), 96, 138, 568, 13, {9, true});
    }
    GoldenTexte(b, QStringLiteral("QRLabelMatricule"), 6, 154, 200, 13, s);
    GoldenTexte(b, QStringLiteral("QRLabelMatriculeNational"), 210, 154, 300, 13, s);
    GoldenTexte(b, QStringLiteral("QRLabelDateNaissance"), 6, 168, 400, 13, s);
    GoldenTexte(b, QStringLiteral("RedoublantQRLabel"), 410, 168, 250, 13, s);
    GoldenTexte(b, QStringLiteral("QRLabelTuteur"), 6, 182, 650, 13, s);
    // Ends at 752 by 196, inside the student frame (756 by 198). The texts on its left stop at 664
    // or before.
    GoldenImage(b, QStringLiteral("PhotoQRImage"), 676, 120, 76, 76);
}

namespace {

// A block heading on a grey cell.
TQRLabel* Entete(TQRBand* b, const QString& Label, const QString& Cadre, double X, double Y, double W, double H = 16)
{
    // The frame takes the whole box and the text is inset by 2 pixels. The 13-pixel line is
    // centred: H 16 puts it 1.5 below Y, H 18 puts it 2.5 below.
    GoldenCadre(b, Cadre, X, Y, W, H, true);
    return GoldenTexte(b, Label, X + 2, Y + (H - 13) / 2, W - 4, 13, {8, true, taCenter});
}

// One row of a discipline table, held as component names. The tables differ in rows between
// sequence, term and year, so the height of the vertical rules drawn after each loop has to follow
// the number of rows.
struct TLigneDiscipline {
    const char* Caption;
    // The full label name in the sequence summary. In the term and annual ones it is a stem
    // completed by a period number and QRLabel: AbsenceNJ gives AbsenceNJ1QRLabel,
    // AbsenceNJ2QRLabel and, for the total, AbsenceNJQRLabel.
    const char* Figure;
    // Name of the row's frame. It does not identify the row by itself: QRShapeDisciplineAJ frames
    // the Retard row on sequence and term cards, and the AbsenceJ row on annual ones.
    const char* Cadre;
};

// Class profile: heading and six rows of 17 pixels, the formula line below.
void ProfilClasse(TQRBand* b, double X, double Y, double W, bool Formule)
{
    Entete(b, QStringLiteral("QRLabelClassProfile"), QStringLiteral("QRShapeClassProfile"), X, Y, W, 18);
    const struct { const char *caption, *valeur, *cadre; } lignes[] = {
        {"QRLabelMoyenneClasse", "MoyenneClasseQRLabel", "QRShapeMoyenneClasse"},
        {"QRLabelMoyenneDernier", "MoyenneDernierQRLabel", "QRShapeMoyenneDernier"},
        {"QRLabelMoyennePremier", "MoyennePremierQRLabel", "QRShapeMoyennePremier"},
        {"QRLabelTauxReussite", "TauxReussiteQRLabel", "QRShapeTauxreussite"},
        {"QRLabelNombreMoyenne", "NombreMoyennesQRLabel", "QRShapeNBMoyenne"},
        {"QRLabelEcartType", "EcartTypeQRLabel", "QRShapeEcartType"},
    };
    // The figures take the last 70 pixels; the captions get what is left of W.
    const double xv = X + W - 70;
    double y = Y + 18;
    for (const auto& l : lignes) {
        GoldenCadre(b, QString::fromLatin1(l.cadre), X, y, W, 17);
        GoldenTexte(b, QString::fromLatin1(l.caption), X + 4, y + 2, xv - X - 6, 13, {7.5});
        GoldenTexte(b, QString::fromLatin1(l.valeur), xv + 2, y + 2, 66, 13, {8, true, taCenter});
        y += 17;
    }
    // Spans the six rows below the heading; a row added to the table must be added to this height
    // too.
    GoldenTraitVertical(b, QStringLiteral("QRShapeVerticalClassProfile"), xv, Y + 18, 6 * 17);
    // y is now under the last row. With Y 2 it is 2 + 18 + 102 = 122, so the formula runs from 126
    // to 150, exactly down to the blocks that start at 150 on the term card.
    if (Formule) GoldenTexte(b, QStringLiteral("FormuleMoyQRLabel"), X, y + 4, W, 24, {7})->WordWrap = true;
}

// Visas and the head of school's place, date, title and signature.
void Visas(TQRBand* b, double X, double Y, double W, bool Parent)
{
    // The left half is left blank under its heading; the date, title and signature go in the right
    // half.
    const double demi = W / 2;
    // Replaces the size 8 set by Entete: with W 246 each of these two headings has only 119 pixels
    // for its text.
    Entete(b, QStringLiteral("QRLabelVisaHeadTeacher"), QStringLiteral("QRShapeVisaHeadTeacher"), X, Y, demi)->Font.Size = 6.5;
    Entete(b, QStringLiteral("QRLabelVisaHeadmaster"), QStringLiteral("QRShapeVisaHeadmaster"), X + demi, Y, W - demi)->Font.Size = 6.5;
    GoldenCadre(b, QStringLiteral("QRShapeVisas"), X, Y + 16, W, 100);
    GoldenTexte(b, QStringLiteral("QRLabelDate"), X + demi + 4, Y + 20, W - demi - 8, 13, {7.5});
    GoldenTexte(b, QStringLiteral("QRLabelLeResponsable"), X + demi + 4, Y + 34, W - demi - 8, 13, {8, true, taCenter});
    // Runs from Y + 50 to Y + 110, inside the frame that ends at Y + 116.
    GoldenImage(b, QStringLiteral("SignatureQRImage"), X + demi + 20, Y + 50, W - demi - 40, 60);
    // This block ignores X and stands at the left edge of the band, so it can be asked for only
    // when the left 270 pixels are free at Y. The sequence summary is the one that does.
    if (Parent) {
        Entete(b, QStringLiteral("QRLabelVisaParent"), QStringLiteral("QRShapeVisaParent"), 0, Y, 270);
        GoldenCadre(b, QStringLiteral("QRShapeVisaParentCadre"), 0, Y + 16, 270, 60);
    }
}

// Work appreciation block.
void Appreciation(TQRBand* b, double X, double Y, double W, const QString& Explication, const QString& Legende)
{
    Entete(b, QStringLiteral("QRLabelAppreciationTravail"), QStringLiteral("QRShapeAppreciationTravail"), X, Y, W);
    GoldenCadre(b, QStringLiteral("QRShapeAppreciationCadre"), X, Y + 16, W, 84);
    GoldenTexte(b, QStringLiteral("AppreciationTravailQRLabel"), X + 4, Y + 20, W - 8, 16, {10, true, taCenter});
    GoldenTexte(b, QStringLiteral("SanctionTravailQRLabel"), X + 4, Y + 38, W - 8, 30, {8, true, taCenter})->WordWrap = true;
    // Explication is the name of the label and Legende its caption. An empty name means no label
    // is created, which is how the sequence card goes without it.
    if (!Explication.isEmpty()) GoldenTexte(b, Explication, X + 4, Y + 72, W - 8, 24, {7}, Legende)->WordWrap = true;
}

} // namespace

// Three columns, at 0, 275 and 510, with a second row of blocks at 150. The upper blocks must end
// above that: the discipline rows stop at 20 + 7 * 16 = 132 and the class profile at 122.
void GoldenResumeSequence(TQRBand* b)
{
    // Discipline of the sequence: caption and one figure per row.
    Entete(b, QStringLiteral("QRLabelDiscipline"), QStringLiteral("QRShapeDisciplineHeader"), 0, 2, 270, 18);
    const TLigneDiscipline lignes[] = {
        {"QRLabelAnscencesIjustifiees", "AbsenceNJQRLabel", "QRShapeDisciplineAI"},
        {"QRLabelRetards", "RetardQRLabel", "QRShapeDisciplineAJ"},
        {"QRLabelConsigne", "ConsigneQRLabel", "QRShapeDisciplineConsigne"},
        {"QRLabelAvertissements", "AvertissementQRLabel", "QRShapeDisciplineAvert"},
        {"QRLabelBlames", "BlameQRLabel", "QRShapeDisciplineBlame"},
        {"QRLabelExclusions", "ExclusionTemporaireQRLabel", "QRShapeDisciplineExclusionT"},
        {"QRLabelConseilDisciplinaire", "CDQRLabel", "QRShapeDisciplineCD"},
    };
    double y = 20;
    for (const auto& l : lignes) {
        GoldenCadre(b, QString::fromLatin1(l.Cadre), 0, y, 270, 16);
        GoldenTexte(b, QString::fromLatin1(l.Caption), 4, y + 2, 190, 13, {7.5});
        GoldenTexte(b, QString::fromLatin1(l.Figure), 202, y + 2, 64, 13, {8, true, taCenter});
        y += 16;
    }
    GoldenTraitVertical(b, QStringLiteral("QRShapeDisciplineVL"), 198, 20, 7 * 16);

    // Student's work.
    Entete(b, QStringLiteral("QRLabelStudentWork"), QStringLiteral("QRShapeTravailHeader"), 275, 2, 230, 18);
    GoldenCadre(b, QStringLiteral("QRShapeTotalPoints"), 275, 20, 230, 17);
    GoldenTexte(b, QStringLiteral("QRLabelPoints"), 279, 22, 110, 13, {7.5});
    GoldenTexte(b, QStringLiteral("TotalPointQRLabel"), 392, 22, 110, 13, {8, true, taCenter});
    GoldenCadre(b, QStringLiteral("QRShapeTotalCoef"), 275, 37, 230, 17);
    GoldenTexte(b, QStringLiteral("QRLabelCoefficient"), 279, 39, 110, 13, {7.5});
    GoldenTexte(b, QStringLiteral("TotalCoefQRLabel"), 392, 39, 110, 13, {8, true, taCenter});
    GoldenTraitVertical(b, QStringLiteral("QRShapeTravailEleveVL"), 390, 20, 34);
    GoldenTexte(b, QStringLiteral("MoyenneQRLabel"), 275, 60, 230, 16, {10, true, taCenter});
    GoldenTexte(b, QStringLiteral("RangQRLabel"), 275, 78, 230, 16, {10, true, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelSubjectsPassed"), 275, 96, 230, 14, {8, false, taCenter});

    ProfilClasse(b, 510, 2, 246, false);
    // Takes the place of the formula line, which the call above leaves out, just under the last
    // profile row at 122.
    GoldenTexte(b, QStringLiteral("ExplicationMoyeenQRLabel"), 510, 128, 246, 13, {7}, QString::fromUtf8("*NC : Non Classé"));

    Appreciation(b, 275, 150, 230, QString(), QString());
    Visas(b, 510, 150, 246, true);
}

// Same three columns as the sequence summary, with names for two sequences and a total. The left
// column holds the recall of averages at 154, so the parent's visa is placed on the right instead.
void GoldenResumeTrimestre(TQRBand* b)
{
    // Discipline: caption, the two sequences, the term.
    Entete(b, QStringLiteral("QRLabelDiscipline"), QStringLiteral("QRShapeDisciplineHeader"), 0, 2, 270, 18);
    GoldenTexte(b, QStringLiteral("TitreDiscipline1QRLabel"), 152, 22, 36, 13, {7.5, true, taCenter}, QStringLiteral("Seq1"));
    GoldenTexte(b, QStringLiteral("TitreDiscipline2QRLabel"), 192, 22, 36, 13, {7.5, true, taCenter}, QStringLiteral("Seq2"));
    GoldenTexte(b, QStringLiteral("TitreDisciplineQRLabel"), 232, 22, 36, 13, {7.5, true, taCenter}, QStringLiteral("Total"));
    const TLigneDiscipline lignes[] = {
        {"QRLabelAnscencesIjustifiees", "AbsenceNJ", "QRShapeDisciplineAI"},
        {"QRLabelRetards", "Retard", "QRShapeDisciplineAJ"},
        {"QRLabelConsigne", "Consigne", "QRShapeDisciplineConsigne"},
        {"QRLabelAvertissements", "Avertissement", "QRShapeDisciplineAvert"},
        {"QRLabelBlames", "Blame", "QRShapeDisciplineBlame"},
        {"QRLabelExclusions", "ExclusionTemporaire", "QRShapeDisciplineExclusionT"},
        {"QRLabelConseilDisciplinaire", "CD", "QRShapeDisciplineCD"},
    };
    // The rows start at 36, not 20, because the column titles stand in the 16 pixels under the
    // heading.
    double y = 36;
    for (const auto& l : lignes) {
        const QString f = QString::fromLatin1(l.Figure);
        GoldenCadre(b, QString::fromLatin1(l.Cadre), 0, y, 270, 16);
        GoldenTexte(b, QString::fromLatin1(l.Caption), 4, y + 2, 144, 13, {7.5});
        // The number goes between the stem and QRLabel, so the total is the name without a number.
        // These names are how the figures can be found, and must not change with the layout.
        GoldenTexte(b, f + QStringLiteral("1QRLabel"), 152, y + 2, 36, 13, {8, false, taCenter});
        GoldenTexte(b, f + QStringLiteral("2QRLabel"), 192, y + 2, 36, 13, {8, false, taCenter});
        GoldenTexte(b, f + QStringLiteral("QRLabel"), 232, y + 2, 36, 13, {8, true, taCenter});
        y += 16;
    }
    // The three rules start at the title row: 16 pixels for the titles plus seven rows, down to
    // 148.
    GoldenTraitVertical(b, QStringLiteral("QRShapeDisciplineVL"), 150, 20, 16 + 7 * 16);
    GoldenTraitVertical(b, QStringLiteral("QRShapeDisciplineVL1"), 190, 20, 16 + 7 * 16);
    GoldenTraitVertical(b, QStringLiteral("QRShapeDisciplineVL2"), 230, 20, 16 + 7 * 16);

    // Student's work: the two sequence averages, points and coefficient, average and rank.
    Entete(b, QStringLiteral("QRLabelStudentWork"), QStringLiteral("QRShapeTravailHeader"), 275, 2, 230, 18);
    const struct { const char *cadre, *caption, *valeur; } travail[] = {
        {"QRShapeMoyenne1", "LibMoy1QRLabel", "Moyenne1QRLabel"},
        {"QRShapeMoyenne2", "LibMoy2QRLabel", "Moyenne2QRLabel"},
        {"QRShapeTotalPoints", "QRLabelPoints", "TotalPointQRLabel"},
        {"QRShapeTotalCoef", "QRLabelCoefficient", "TotalCoefQRLabel"},
    };
    y = 20;
    for (const auto& t : travail) {
        GoldenCadre(b, QString::fromLatin1(t.cadre), 275, y, 230, 17);
        GoldenTexte(b, QString::fromLatin1(t.caption), 279, y + 2, 110, 13, {7.5});
        GoldenTexte(b, QString::fromLatin1(t.valeur), 392, y + 2, 110, 13, {8, true, taCenter});
        y += 17;
    }
    GoldenTraitVertical(b, QStringLiteral("QRShapeTravailEleveVL"), 390, 20, 4 * 17);
    GoldenTexte(b, QStringLiteral("MoyenneQRLabel"), 275, 94, 230, 16, {10, true, taCenter});
    GoldenTexte(b, QStringLiteral("RangQRLabel"), 275, 112, 230, 16, {10, true, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelSubjectsPassed"), 275, 130, 230, 14, {8, false, taCenter});

    ProfilClasse(b, 510, 2, 246, true);

    // Recall of earlier averages, under the discipline.
    GoldenTexte(b, QStringLiteral("QRLabelRappelMoyennes"), 0, 154, 270, 13, {8, true});
    // Lines at 168, 182, 196 and 210; the last one ends at 223, above the note explanation at 270.
    for (int i = 1; i <= 4; ++i) GoldenTexte(b, QStringLiteral("RappelMoy%1QRLabel").arg(i), 4, 154 + 14 * i, 266, 13, {7.5});

    Appreciation(b, 275, 150, 230, QStringLiteral("ExplicationQRLabel"), QString::fromUtf8("*NC : Non Classé"));
    GoldenTexte(b, QStringLiteral("ExplicationNoteTrimQRLabel"), 0, 270, 270, 24, {7}, QStringLiteral("*Note Trim. = "))->WordWrap = true;
    Visas(b, 510, 150, 246, false);
    // The visas end at 150 + 116 = 266, so this heading fits right below them.
    Entete(b, QStringLiteral("QRLabelVisaParent"), QStringLiteral("QRShapeVisaParent"), 510, 270, 246);
}

// Lays out the year for six sequences or for terms: any NbPeriodes other than 6 gets the wide
// columns and the term captions. Six periods give a conduct table of 130 + 6 * 33 + 36 = 364
// pixels, three give 130 + 3 * 52 + 29 = 315, and the work block takes the rest up to 560.
void GoldenResumeAnnuel(TQRBand* b, int NbPeriodes, const QString& MotPeriode)
{
    // Conduct: caption column, one column per period, the year's total.
    const double xCol = 130, wCol = NbPeriodes == 6 ? 33 : 52, xTot = xCol + NbPeriodes * wCol, wTot = NbPeriodes == 6 ? 36 : 29,
                 w = xTot + wTot;
    // Entete creates its label without a caption, so fixed texts are set on the label it returns.
    Entete(b, QStringLiteral("QRLabelDiscipline"), QStringLiteral("QRShapeDisciplineHeader"), 0, 2, w, 18)->Caption =
        QString::fromUtf8("Conduite Annuelle de l'élève");
    GoldenCadre(b, QStringLiteral("QRShapeDisciplineHeader1"), xCol, 20, w - xCol, 16);
    for (int p = 1; p <= NbPeriodes; ++p)
        GoldenTexte(b, QStringLiteral("TitreDiscipline%1QRLabel").arg(p), xCol + (p - 1) * wCol + 2, 22, wCol - 4, 13,
                    {7, true, taCenter}, MotPeriode + QString::number(p));
    GoldenTexte(b, QStringLiteral("TitreDisciplineQRLabel"), xTot + 2, 22, wTot - 4, 13, {7, true, taCenter}, QStringLiteral("Total"));
    // Eight rows, one more than on the other cards (AbsenceJ), hence the 8 * 16 in the heights of
    // the rules below.
    const TLigneDiscipline lignes[] = {
        {"QRLabelAnscencesIjustifiees", "AbsenceNJ", "QRShapeDisciplineAI"},
        {"QRLabelAbscencesJustifiees", "AbsenceJ", "QRShapeDisciplineAJ"},
        {"QRLabelRetards", "Retard", "QRShapeDisciplineRetard"},
        {"QRLabelConsigne", "Consigne", "QRShapeDisciplineConsigne"},
        {"QRLabelAvertissements", "Avertissement", "QRShapeDisciplineAvert"},
        {"QRLabelBlames", "Blame", "QRShapeDisciplineBlame"},
        {"QRLabelExclusions", "ExclusionTemporaire", "QRShapeDisciplineExclusionT"},
        {"QRLabelConseilDisciplinaire", "CD", "QRShapeDisciplineCD"},
    };
    double y = 36;
    for (const auto& l : lignes) {
        const QString f = QString::fromLatin1(l.Figure);
        GoldenCadre(b, QString::fromLatin1(l.Cadre), 0, y, w, 16);
        GoldenTexte(b, QString::fromLatin1(l.Caption), 4, y + 2, xCol - 6, 13, {7});
        for (int p = 1; p <= NbPeriodes; ++p)
            GoldenTexte(b, f + QStringLiteral("%1QRLabel").arg(p), xCol + (p - 1) * wCol + 2, y + 2, wCol - 4, 13, {7.5, false, taCenter});
        GoldenTexte(b, f + QStringLiteral("QRLabel"), xTot + 2, y + 2, wTot - 4, 13, {7.5, true, taCenter});
        y += 16;
    }
    GoldenTraitVertical(b, QStringLiteral("QRShapeDisciplineVL"), xCol, 20, 16 + 8 * 16);
    // Each rule closes the column of period p; the last one falls on xTot and separates the
    // periods from the total.
    for (int p = 1; p <= NbPeriodes; ++p)
        GoldenTraitVertical(b, QStringLiteral("QRShapeDisciplineVL%1").arg(p), xCol + p * wCol, 20, 16 + 8 * 16);

    // Student's work: the period averages out of 20, the annual average and rank.
    const double xt = w + 6, wt = 560 - xt;
    Entete(b, QStringLiteral("QRLabelStudentWork"), QStringLiteral("QRShapeTravailHeader"), xt, 2, wt, 18);
    GoldenCadre(b, QStringLiteral("QRShapeTravailHeader1"), xt, 20, wt, 16);
    // Right of the rule between the captions and the averages (2 pixels wide), as the averages.
    GoldenTexte(b, QStringLiteral("QRLabelMoyenneSurVingt"), xt + wt / 2 + 2, 22, wt / 2 - 4, 13, {7.5, true, taCenter},
                QStringLiteral("Moyenne/20"));
    y = 36;
    for (int p = 1; p <= NbPeriodes; ++p) {
        GoldenCadre(b, QStringLiteral("QRShapeEvaluation%1").arg(p), xt, y, wt, 16);
        // The arg applies to whichever text is chosen: period 2 reads "Séquence 2 :" with six
        // periods and "Trimestre 2" otherwise.
        GoldenTexte(b, QStringLiteral("LibMoy%1QRLabel").arg(p), xt + 4, y + 2, wt / 2 - 6, 13, {7.5},
                    (NbPeriodes == 6 ? QString::fromUtf8("Séquence %1 :") : QStringLiteral("Trimestre %1")).arg(p));
        GoldenTexte(b, QStringLiteral("Moyenne%1QRLabel").arg(p), xt + wt / 2 + 2, y + 2, wt / 2 - 4, 13, {8, true, taCenter});
        y += 16;
    }
    GoldenTraitVertical(b, QStringLiteral("QRShapeTravailEleveVL"), xt + wt / 2, 20, 16 + NbPeriodes * 16);
    // These three lines follow the number of rows. With six periods y is 132 and the last line
    // ends at 181, just above the blocks at 190; a seventh row would run into them.
    GoldenTexte(b, QStringLiteral("MoyenneAnnuelleQRLabel"), xt, y + 4, wt, 15, {9, true, taCenter});
    GoldenTexte(b, QStringLiteral("RangAnnuelQRLabel"), xt, y + 20, wt, 15, {9, true, taCenter});
    GoldenTexte(b, QStringLiteral("QRLabelSubjectsPassed"), xt, y + 36, wt, 13, {8, false, taCenter});

    ProfilClasse(b, 565, 2, 191, false);

    // Council decision, work appreciation and visas.
    const double y2 = 190;
    Entete(b, QStringLiteral("QRLabelDecisionConseilDeClasse"), QStringLiteral("QRShapeDecisionConseil"), 0, y2, 270)->Caption =
        QString::fromUtf8("Décision conseil de classe");
    GoldenCadre(b, QStringLiteral("QRShapeDecisionCadre"), 0, y2 + 16, 270, 40);
    GoldenTexte(b, QStringLiteral("DecisionConseilDeClasseQRLabel"), 4, y2 + 20, 262, 32, {9, true, taCenter})->WordWrap = true;
    // Drawn here rather than through Appreciation because the explanation needs more height, 30
    // pixels from y2 + 68. The component names are the same, so code that fills them by name works
    // for the three cards.
    Entete(b, QStringLiteral("QRLabelAppreciationTravail"), QStringLiteral("QRShapeAppreciationTravail"), 275, y2, 230);
    GoldenCadre(b, QStringLiteral("QRShapeAppreciationCadre"), 275, y2 + 16, 230, 84);
    GoldenTexte(b, QStringLiteral("AppreciationTravailQRLabel"), 279, y2 + 20, 222, 16, {10, true, taCenter});
    GoldenTexte(b, QStringLiteral("SanctionTravailQRLabel"), 279, y2 + 38, 222, 28, {8, true, taCenter})->WordWrap = true;
    GoldenTexte(b, QStringLiteral("ExplicationQRLabel"), 279, y2 + 68, 222, 30, {7}, QStringLiteral("*Moy. An. = "))->WordWrap = true;
    Visas(b, 510, y2, 246, false);
    GoldenTexte(b, QStringLiteral("MessageQRLabel"), 0, 300, 756, 13, {8, true, taCenter});
}

// ---------------------------------------------------------------------------------------------
// Texts

QString GoldenNote(double Valeur)
{
    return FormatNote(Valeur);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows 0.3, and a whole 4 shows no
// decimals. The decimal separator is that of the default locale.
QString GoldenCourt(double Valeur)
{
    return QLocale().toString(Valeur, 'g', 15);
}

// One decimal; FermerGroupe uses it for the coefficient sum of annual cards, where the other modes
// use GoldenCourt.
QString GoldenNote1(double Valeur)
{
    return FormatMask(QStringLiteral("00.0"), Valeur);
}

// The code must match exactly. Any other language gives an empty prefix, and the annual group
// average then shows as figures alone.
QString GetLibPrefixeMoyenne(const QString& Langue)
{
    if (Langue == QStringLiteral("FR")) return QStringLiteral("Moyenne : ");
    if (Langue == QStringLiteral("EN")) return QStringLiteral("Average : ");
    return QString();
}

// Surrounding spaces are accepted (" 3 " gives 3); an empty or non-numeric text raises, quoting
// the text as received. The range is not checked here, so 0 or a negative number is returned as it
// is.
int NumeroPeriodeGolden(const QString& Periode)
{
    bool ok = false;
    const int n = Periode.trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("'%1' n'est pas un numéro de période valide.").arg(Periode));
    return n;
}

// ---------------------------------------------------------------------------------------------
// The layout

TFormBulletinGolden::TFormBulletinGolden(QObject* owner, const QString& name, double MargeBas)
    : QObject(owner), QuickRepGolden(new TQuickRep(this, QStringLiteral("QuickRepGolden"))), Annee(Session().Annee)
{
    // Annee is set from the session in the initialiser list; the appreciation, competence,
    // parameter and template lookups below all use it instead of asking the session again.
    setObjectName(name);
    TQuickRep* rep = QuickRepGolden;
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poPortrait;
    // Only the bottom margin varies between layouts.
    rep->Page.SetMargins(5, 5, 5, MargeBas);
    rep->Options.FirstPageHeader = true;
    rep->Options.LastPageFooter = true;
    // A student without any subject line still gets a card, with its header and summary.
    rep->Options.PrintIfEmpty = true;
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 8;
}

TFormBulletinGolden::~TFormBulletinGolden() = default;

// Texte and Nombre read the current row of this dataset, so it must be set before the line
// handlers run.
void TFormBulletinGolden::SetDataSet(TDataSet* Donnees)
{
    QuickRepGolden->DataSet = Donnees;
}

// Closes every dataset of the shared module, not just this report's, so nothing else may still be
// reading from them. The test covers a module that does not exist.
void TFormBulletinGolden::FormClose()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Language of the class, used for the group footers and the page footer. The texts of a subject
// line follow its own code_langue, which may differ.
QString TFormBulletinGolden::LangueCarte() const
{
    return LangueClasse(SelectedClass);
}

// Without a class the code is empty, so the competence lookup gets an empty code instead of a null
// pointer being followed.
QString TFormBulletinGolden::CodeClasse() const
{
    return SelectedClass ? SelectedClass->GetCode() : QString();
}

// No dataset and an unknown field both give an empty text instead of an error, so a caller cannot
// tell them from an empty field. This lets layouts share code over datasets with different fields.
QString TFormBulletinGolden::Texte(const char* Champ) const
{
    TDataSet* d = QuickRepGolden->DataSet;
    const TField f = d ? d->FindField(QString::fromLatin1(Champ)) : TField();
    return f.IsValid() ? f.AsString() : QString();
}

// Missing dataset, missing field and null all give 0, so sums and products need no test of their
// own.
double TFormBulletinGolden::Nombre(const char* Champ) const
{
    TDataSet* d = QuickRepGolden->DataSet;
    const TField f = d ? d->FindField(QString::fromLatin1(Champ)) : TField();
    return f.IsValid() && !f.IsNull() ? f.AsFloat() : 0;
}

// Only the text "1" in the Dispense field gives the dash; otherwise the mark is shown, a null one
// as 0.
QString TFormBulletinGolden::NoteOuTiret(const char* Note, const char* Dispense, const QString& Tiret) const
{
    return Texte(Dispense) == QStringLiteral("1") ? Tiret : GoldenNote(Nombre(Note));
}

// The separating space is always added, so the result is never an empty string, even when both
// fields are.
QString TFormBulletinGolden::EnseignantLigne() const
{
    return AbbreviateCivilite(Texte("civilite"), Texte("code_langue")) + QLatin1Char(' ') + Texte("enseignant");
}

// Looks for the year's band containing the mark, in BandeLangue. When none is found, or for a
// negative mark, which skips the lookup, the fixed word in the line's own language is used.
QString TFormBulletinGolden::AppreciationLigne(double Note, const QString& BandeLangue) const
{
    const QString langueLigne = Texte("code_langue");
    if (Note >= 0) {
        // The object returned is owned here and freed on leaving the block, hence the label is
        // read before that.
        const std::unique_ptr<TCAppreciation> a(TCAppreciation::GetAppreciation(Note, BandeLangue, Annee));
        if (a) return a->GetLibelle();
    }
    return GetLibAppreciation(langueLigne, Note);
}

// The Session parameter hides the Session() function in this body; the year comes from Annee. A
// subject with no competences gives an empty text, and the object found is freed on return.
QString TFormBulletinGolden::CompetencesLigne(const QString& TypeSession, const QString& Session) const
{
    const std::unique_ptr<TCCompetences> c(TCCompetences::FindByClasseAndSubject(CodeClasse(), Texte("codeMatiere"), TypeSession, Session, Annee));
    return c ? c->GetLibCompetences() : QString();
}

// Needed at the start of every run: a preview followed by a print would otherwise add the second
// run to the totals of the first.
void TFormBulletinGolden::RemettreAZero()
{
    Somme_coef_cur = Total_points_cur = Somme_coef = Total_point = 0;
}

// Must run once per printed line. Marks 12 with coefficient 3 and 8 with coefficient 2 leave 5 in
// Somme_coef_cur and 36 + 16 = 52 in Total_points_cur.
void TFormBulletinGolden::Compter()
{
    // A line counts only when dispense reads exactly "0"; an empty or missing field leaves the
    // sums alone.
    if (Texte("dispense") != QStringLiteral("0")) return;
    Somme_coef_cur += Nombre("coef");
    Total_points_cur += Nombre("note") * Nombre("coef");
}

void TFormBulletinGolden::FermerGroupe(TQRLabel* Coef, TQRLabel* Points, TQRLabel* Moyenne, TQRLabel* Resume, TPiedGroupe Mode)
{
    const QString l = LangueCarte();
    // Weighted average of the group: 52 points over 5 coefficients give 10.4. A group where no
    // line counted has a zero coefficient sum and shows 0 instead of dividing by it.
    const double moyenne = Somme_coef_cur != 0 ? Total_points_cur / Somme_coef_cur : 0;
    Points->Caption = GoldenNote(Total_points_cur);
    if (Mode == pgAnnuel) {
        Coef->Caption = GoldenNote1(Somme_coef_cur);
        Moyenne->Caption = GetLibPrefixeMoyenne(l) + GoldenNote(moyenne) + QStringLiteral("/20");
    } else {
        Coef->Caption = GoldenCourt(Somme_coef_cur);
        Moyenne->Caption = GetLibMoyenne(l, false, moyenne);
    }
    Resume->Caption = GetLibResumeGroupe(l);
    // Done after the captions are written, since they read the open sums. Moving the sums and then
    // clearing them makes each group count once in the card totals and lets the next group start
    // from 0.
    Somme_coef += Somme_coef_cur;
    Total_point += Total_points_cur;
    Somme_coef_cur = Total_points_cur = 0;
}

// Uses the server's clock, so the printed date does not depend on the workstation's.
void TFormBulletinGolden::PiedDePage(TQRLabel* Note)
{
    Note->Caption = GetLibDateImpression(LangueCarte(), GetServerDateTime());
}

// Setting of the school year; any value other than "1" leaves the competences off the card.
bool TFormBulletinGolden::CompetencesSurBulletin() const
{
    return TParametre::GetParamValueText(Annee, QStringLiteral("REPORT_DISPLAY_COMPETENCES_ON_REPORT"), QStringLiteral("0")) ==
           QStringLiteral("1");
}

// Neither branch restores what the other changed: after a call with false, a call with true would
// leave the competences label at 2000 with no width. A form must therefore keep one choice.
void TFormBulletinGolden::DisposerCompetences(bool Afficher, TQRBand* Detail, TQRDBText* Matiere, TQRLabel* Enseignant,
                                              TQRLabel* Competences, std::initializer_list<const char*> Filets)
{
    if (Afficher) {
        Enseignant->SetLeftPx(6);
        Enseignant->SetTopPx(9);
        Enseignant->SetWidthPx(112);
        Enseignant->Font.Size = 6;
        Competences->SetHeightPx(20);
        Matiere->SetLeftPx(9);
        // The subject moves up by 2 pixels to leave room for the teacher's line at 9, both in the
        // same cell.
        Matiere->SetTopPx(-2);
        Detail->SetHeightPx(25);
        // The rules are one pixel taller than the band (26 for 25) so that they join from line to
        // line. A name the report does not have is skipped.
        for (const char* n : Filets)
            if (auto* s = QuickRepGolden->FindComponent(QString::fromLatin1(n))) s->SetHeightPx(26);
    } else {
        // The label is emptied and moved off the page rather than deleted, because
        // FinirLigneTrimestre still writes to its caption.
        Competences->Frame.SetAll(false);
        Competences->Caption.clear();
        Competences->Frame.Style = Qt::NoPen;
        Competences->SetLeftPx(2000);
        Competences->SetWidthPx(0);
        Detail->SetHeightPx(22);
    }
}

// Fills the computed cells of the current term line. An exempted line shows Tiret for points and
// rank; otherwise the points are mark times coefficient, 12.5 by 4 giving 50.
void TFormBulletinGolden::FinirLigneTrimestre(TQRLabel* Points, TQRLabel* Rang, TQRLabel* Competences, TQRLabel* Appreciation,
                                              bool AfficherCompetences, const QString& Trimestre, const QString& Tiret)
{
    const bool dispense = Texte("dispense") == QStringLiteral("1");
    const double note = Nombre("note");
    Points->Caption = dispense ? Tiret : GoldenNote(note * Nombre("coef"));
    Rang->Caption = dispense ? Tiret : Texte("rang");
    Competences->Caption = AfficherCompetences ? CompetencesLigne(QStringLiteral("1"), Trimestre) : QString();
    // Tests the rank just written, so it must stay after that assignment. A line whose rank text
    // is itself Tiret is thus treated as not classified, like an exempted one.
    Appreciation->Caption =
        Rang->Caption != Tiret ? AppreciationLigne(note, Texte("code_langue")) : GetLibNonClasse(Texte("code_langue"));
}

// Passes on the closed totals, Total_point and Somme_coef: a group not yet through FermerGroupe
// would be absent from the card's average. AlgoMoyenne and SelectedClass must be set before.
void TFormBulletinGolden::RemplirResumeGolden(TQuickRep* Courant, int Type, int Periode, const QString& ModeleDefaut)
{
    InitSummaryBand(Courant, Type, Periode, LireFormatBulletin(Annee, ModeleDefaut),
                    Annee, AlgoMoyenne, Total_point, Somme_coef, SelectedClass);
}
