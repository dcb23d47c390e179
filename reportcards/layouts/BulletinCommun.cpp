/*
 * Creates the components that report cards are made of and turns dataset records into the texts
 * they print. The free functions build styled labels, cells, columns and the two-language school
 * heading, while TFormBulletinBase holds the report and the running totals. For each subject row
 * LigneCourante reads the current record and adds it to the group totals; FermerGroupe prints
 * these and moves them into the card totals; RemplirResume hands the card totals to the summary.
 * The order matters: totals are cleared before a run, and a group not yet closed is missing from
 * the summary.
 */
#include "BulletinCommun.h"

#include "Database.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "UniteFunctionsBulletin.h"
#include "ReglesParametres.h"
#include "UnitParametres.h"
#include "TALVENFonctionsU.h"
#include "UniteCAppreciation.h"
#include "UniteLibellesBulletin.h"

#include <QLocale>

#include <algorithm>
#include <memory>

namespace {

// The pen of the subject rows' cells, in pixels.
constexpr double kPlumeCellule = 2;

double Nombre(TDataSet* d, const char* champ)
{
    // A null field counts as 0, so callers cannot tell a missing mark from a real zero; exemption
    // is carried by the separate dispense fields.
    const TField f = d->FieldByName(QString::fromLatin1(champ));
    return f.IsNull() ? 0 : f.AsFloat();
}

QString Texte(TDataSet* d, const char* champ)
{
    return d->FieldByName(QString::fromLatin1(champ)).AsString();
}

bool Dispense(TDataSet* d, const char* champ)
{
    // Just the text "1" means exempted; anything else is treated as a normal mark.
    return Texte(d, champ) == QStringLiteral("1");
}

// Height of a one-line text of that size, in millimetres.
double Hauteur(double size)
{
    // A point is about 0.35 mm, so 0.45 leaves some room around the letters: size 10 gives 4.5 mm.
    return size * 0.45;
}

TQRCustomLabel* Styler(TQRCustomLabel* l, const TStyleTexte& s)
{
    // A size of 0 keeps the label's current font size. The height is computed after this, from
    // whichever size is then in force, and replaces the height given at creation.
    if (s.Size > 0) l->Font.Size = s.Size;
    l->Font.Bold = s.Bold;
    l->Font.Underline = s.Underline;
    l->Alignment = s.Align;
    l->Height = Hauteur(l->Font.Size);
    // A text longer than its box (a long name, an English caption) is printed smaller, never past it.
    l->FitText = true;
    return l;
}

} // namespace

QString TexteNote(double Valeur)
{
    return FormatMask(QStringLiteral("00.00"), Valeur);
}

QString TexteCourt(double Valeur)
{
    // Up to 15 significant digits without trailing zeros: 2 prints as "2", and 2.5 takes the
    // decimal sign of the default locale.
    return QLocale().toString(Valeur, 'g', 15);
}

TLigneBulletin LireLigneBulletin(TDataSet* Donnees, bool DisplayLecturerName, const QString& Annee, const QString& Tiret,
                                 bool Trimestre)
{
    // Reads the record the dataset stands on and moves no cursor. An exempted subject shows Tiret
    // for its mark, points and rank, but its class average, minimum and maximum are still printed.
    TLigneBulletin l;
    const QString langue = Texte(Donnees, "code_langue");
    const bool dispense = Dispense(Donnees, "dispense");
    const double note = Nombre(Donnees, "note");
    l.Coef = Nombre(Donnees, "coef");
    l.Matiere = Texte(Donnees, "lib");
    if (DisplayLecturerName)
        l.Enseignant = AbbreviateCivilite(Texte(Donnees, "civilite"), langue) + QLatin1Char(' ') + Texte(Donnees, "enseignant");
    l.Note = dispense ? Tiret : TexteNote(note);
    // The two sequence marks have their own exemption flags, separate from the term's, and these
    // fields are read for term cards alone.
    if (Trimestre) {
        l.Note1 = Dispense(Donnees, "dispense1") ? Tiret : TexteNote(Nombre(Donnees, "note1"));
        l.Note2 = Dispense(Donnees, "dispense2") ? Tiret : TexteNote(Nombre(Donnees, "note2"));
    }
    l.Coefficient = TexteCourt(l.Coef);
    // The number is kept beside its text so that totals add unrounded points: a mark of 12.5 with
    // coefficient 4 gives 50. It is computed for exempted subjects too, which is why Compte must
    // be checked before adding it.
    l.PointsValeur = note * l.Coef;
    l.Points = dispense ? Tiret : TexteNote(l.PointsValeur);
    l.Rang = dispense ? Tiret : Texte(Donnees, "rang");
    l.MoyClasse = TexteNote(Nombre(Donnees, "moyClasse"));
    l.MinNote = TexteNote(Nombre(Donnees, "minNote"));
    l.MaxNote = TexteNote(Nombre(Donnees, "maxNote"));
    if (dispense) {
        l.Appreciation = GetLibNonClasse(langue);
    } else {
        // The appreciation band configured for the year comes first; a negative mark, or one for
        // which no band is returned, falls back to the general wording. The unique_ptr frees the
        // band object once its text has been read.
        std::unique_ptr<TCAppreciation> bande(note >= 0 ? TCAppreciation::GetAppreciation(note, langue, Annee) : nullptr);
        l.Appreciation = bande ? bande->GetLibelle() : GetLibAppreciation(langue, note);
    }
    // LigneCourante relies on this flag to keep an exempted subject's coefficient out of the
    // average.
    l.Compte = !dispense;
    return l;
}

TQRLabel* AjouterTexte(TQRBand* Band, const QString& Name, double Left, double Top, double Width, TStyleTexte Style,
                       const QString& Caption)
{
    TQRLabel* l = Band->AddLabel(Name, Left, Top, Width, 4, Caption);
    Styler(l, Style);
    return l;
}

TQRDBText* AjouterChamp(TQRBand* Band, const QString& Name, double Left, double Top, double Width, const QString& Field,
                        TStyleTexte Style, const QString& Mask)
{
    TQRDBText* t = Band->AddDBText(Name, Left, Top, Width, 4, Field, Mask);
    Styler(t, Style);
    return t;
}

TQRShape* AjouterCellule(TQRBand* Band, const QString& Name, double Left, double Top, double Width, double Height, bool Gris,
                         double PenWidth)
{
    TQRShape* s = Band->AddShape(Name, Left, Top, Width, Height, qrsRectangle);
    // The pen width is in pixels, whereas the position and size are in millimetres.
    s->PenWidth = PenWidth;
    if (Gris) s->BrushColor = GrisBulletin();
    else s->BrushClear = true;
    return s;
}

TQRShape* AjouterTrait(TQRBand* Band, const QString& Name, double Left, double Top, double Width)
{
    return Band->AddShape(Name, Left, Top, Width, 0.5, qrsHorLine);
}

TQRShape* AjouterTraitVertical(TQRBand* Band, const QString& Name, double Left, double Top, double Height)
{
    return Band->AddShape(Name, Left, Top, 0.5, Height, qrsVertLine);
}

TQRImage* AjouterImage(TQRBand* Band, const QString& Name, double Left, double Top, double Side, bool Cadre)
{
    // The image starts as a square; callers that need another shape change the returned object.
    TQRImage* i = Band->AddImage(Name, Left, Top, Side, Side);
    i->Stretch = true;
    i->Frame.SetAll(Cadre);
    return i;
}

QColor GrisBulletin()
{
    return QColor(0xA0, 0xA0, 0xA4);
}

QColor GrisFonceBulletin()
{
    return QColor(0x80, 0x80, 0x80);
}

void PreparerRapportBulletin(TQuickRep* Rep, double FontSize)
{
    Rep->Page.SetMargins(5, 5, 5, 3);
    Rep->Page.Columns = 1;
    Rep->Options.FirstPageHeader = true;
    Rep->Options.LastPageFooter = true;
    Rep->Options.PrintIfEmpty = true;
    Rep->Font.Name = QStringLiteral("Arial");
    Rep->Font.Size = FontSize;
    Rep->PreviewMaximized = true;
}

void AjouterEnteteEcole(TQRBand* Band, const TEnteteEcole& E)
{
    // Prints one language's column: three titles under the names supplied, then the school's name,
    // motto, address and year under names ending in the suffix. The second title is fixed at size
    // 7 whatever E.Size says.
    const auto colonne = [&](double gauche, double largeur, const QString* noms, const QString* textes, const char* suffixe) {
        for (int i = 0; i < 3; ++i)
            AjouterTexte(Band, noms[i], gauche, E.Tops[i], largeur, {i == 1 ? 7.0 : E.Size, false, taCenter}, textes[i]);
        const QString s = QString::fromLatin1(suffixe);
        AjouterTexte(Band, QStringLiteral("QRLabelNomEtablissement") + s, gauche, E.Tops[3], largeur, {E.SizeNom, true, taCenter});
        AjouterTexte(Band, QStringLiteral("QRLabelDevise") + s, gauche, E.Tops[4], largeur, {7, false, taCenter});
        AjouterTexte(Band, QStringLiteral("QRLabelBoitePostaleTelephoneVille") + s, gauche, E.Tops[5], largeur,
                     {E.Size, false, taCenter});
        AjouterTexte(Band, QStringLiteral("QRLabelAnneeScolaire") + s, gauche, E.Tops[6], largeur, {E.Size, false, taCenter});
    };
    // Without a logo both columns keep their full width and no image is created.
    if (E.LogoCote <= 0) {
        colonne(E.GaucheFr, E.LargeurFr, E.NomsFr, E.TextesFr, "Francais");
        colonne(E.GaucheEn, E.LargeurEn, E.NomsEn, E.TextesEn, "Anglais");
        return;
    }
    // A millimetre of white between the logo and the texts on either side.
    constexpr double ecart = 1.0;
    // Each column gives way on the side facing the logo and keeps its outer edge. With a logo 20
    // mm wide at 90, a French column from 0 to 95 is cut at 89, and an English one starting at 105
    // now starts at 111.
    const double droiteFr = std::min(E.GaucheFr + E.LargeurFr, E.LogoGauche - ecart);
    const double gaucheEn = std::max(E.GaucheEn, E.LogoGauche + E.LogoCote + ecart);
    colonne(E.GaucheFr, droiteFr - E.GaucheFr, E.NomsFr, E.TextesFr, "Francais");
    colonne(gaucheEn, E.GaucheEn + E.LargeurEn - gaucheEn, E.NomsEn, E.TextesEn, "Anglais");
    AjouterImage(Band, QStringLiteral("QRImageLogoEtablissement"), E.LogoGauche, 0, E.LogoCote);
}

void AjouterColonnes(TQRBand* Entete, double HautTitres, double BasTitres, TQRBand* Detail,
                     const QVector<TColonneBulletin>& Colonnes)
{
    // n counts from 1 for the shape names, so inside the loop Colonnes[n - 2] is the previous
    // column and Colonnes[n] the next.
    int n = 0;
    for (const TColonneBulletin& c : Colonnes) {
        ++n;
        const double largeur = c.Droite - c.Gauche;
        AjouterCellule(Entete, QStringLiteral("QRShapeTitre%1").arg(n), c.Gauche, HautTitres, largeur, BasTitres - HautTitres, true, 2);
        // Neighbouring cells overlap a little: the heading stands between the lines that bound it
        // on the page, the previous cell's right line and the next cell's left line included (a
        // heading wider than that is made smaller or wrapped by its label).
        double gauche = c.Gauche, droite = c.Droite;
        // For neighbours ending at 50 and starting at 98, a column from 49 to 99 gets its heading
        // between 50 and 98: the label starts at 50.3 and is 47.4 mm wide.
        if (n > 1) gauche = std::max(gauche, Colonnes[n - 2].Droite);
        if (n < Colonnes.size()) droite = std::min(droite, Colonnes[n].Gauche);
        TQRLabel* t = AjouterTexte(Entete, c.Titre, gauche + 0.3, HautTitres + 0.8, droite - gauche - 0.6, {8, true, taCenter});
        // Styler has set a one-line height; this replaces it with nearly the whole heading cell,
        // which gives a wrapped title its room.
        t->Height = BasTitres - HautTitres - 1.0;
        // The cell takes the detail band's height as it is now, so the band must be sized before
        // this call.
        AjouterCellule(Detail, QStringLiteral("QRShapeCellule%1").arg(n), c.Gauche, 0, largeur, Detail->Height, c.Gris, kPlumeCellule);
    }
}

TQRLabel* AjouterValeur(TQRBand* Detail, const QString& Name, const TColonneBulletin& Colonne, double Top, TStyleTexte Style)
{
    // Half a millimetre is left free on each side of the column, so the value keeps off the cell's
    // lines.
    return AjouterTexte(Detail, Name, Colonne.Gauche + 0.5, Top, Colonne.Droite - Colonne.Gauche - 1.0, Style);
}

TQRDBText* AjouterValeurChamp(TQRBand* Detail, const QString& Name, const TColonneBulletin& Colonne, double Top,
                              const QString& Field, TStyleTexte Style, const QString& Mask)
{
    return AjouterChamp(Detail, Name, Colonne.Gauche + 0.5, Top, Colonne.Droite - Colonne.Gauche - 1.0, Field, Style, Mask);
}

TQRLabel* AjouterBloc(TQRBand* Band, const QString& Heading, double Left, double Top, double Right, double Bottom,
                      double HeadingHeight, TStyleTexte HeadingStyle, const QString& HeadingShape, QColor Fond)
{
    // The frame and the heading cell are named after the heading, with "Cadre" and "Fond" added,
    // unless the caller supplies a name for the heading cell.
    AjouterCellule(Band, Heading + QStringLiteral("Cadre"), Left, Top, Right - Left, Bottom - Top);
    TQRShape* tete = AjouterCellule(Band, HeadingShape.isEmpty() ? Heading + QStringLiteral("Fond") : HeadingShape, Left, Top,
                                    Right - Left, HeadingHeight, true);
    // An invalid colour leaves the usual grey in place.
    if (Fond.isValid()) tete->BrushColor = Fond;
    TQRLabel* l = AjouterTexte(Band, Heading, Left + 0.5, Top + 0.6, Right - Left - 1.0, HeadingStyle);
    return l;
}

// ---------------------------------------------------------------------------------------------

TFormBulletinBase::TFormBulletinBase(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
}

void TFormBulletinBase::SetDataSet(TDataSet* Donnees)
{
    QuickRep1->DataSet = Donnees;
}

void TFormBulletinBase::FormClose()
{
    // This closes every dataset of the shared data module, not just the one this report reads.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

QString TFormBulletinBase::LangueCarte() const
{
    return LangueClasse(SelectedClass);
}

bool TFormBulletinBase::CarteEnAnglais() const
{
    // Only the exact code "EN" selects English; the A4 texts below fall back to French for any
    // other code.
    return LangueCarte() == QStringLiteral("EN");
}

QString TFormBulletinBase::ResumeGroupeA4() const
{
    return CarteEnAnglais() ? GetLibResumeGroupe(QStringLiteral("EN")) : QStringLiteral("Résumé  Groupe ");
}

QString TFormBulletinBase::TitreMoyenneA4() const
{
    return GetLibTitreMoyenne(CarteEnAnglais() ? QStringLiteral("EN") : QStringLiteral("FR"));
}

void TFormBulletinBase::RemettreAZero()
{
    // Clears the group totals and the card totals together. Without this a second run, such as a
    // print after a preview, would add to the sums of the first.
    Somme_coef_cur = Total_points_cur = Somme_coef = Total_point = 0;
}

TLigneBulletin TFormBulletinBase::LigneCourante(const QString& Tiret, bool Trimestre)
{
    const TLigneBulletin l = LireLigneBulletin(QuickRep1->DataSet, DisplayLecturerName, Session().Annee, Tiret, Trimestre);
    // Every call adds the row to the group, so it must be made once per record; a second call on
    // the same record would count the subject twice.
    if (l.Compte) {
        Somme_coef_cur += l.Coef;
        Total_points_cur += l.PointsValeur;
    }
    return l;
}

void TFormBulletinBase::FermerGroupe(TQRLabel* Coef, TQRLabel* Points, TQRLabel* Moyenne, bool A4)
{
    Coef->Caption = TexteCourt(Somme_coef_cur);
    Points->Caption = TexteNote(Total_points_cur);
    // The average is weighted: 12 with coefficient 2 and 15 with coefficient 4 give 84 / 6 = 14. A
    // group in which every subject is exempted has a coefficient sum of 0 and shows an average of
    // 0 instead of dividing by zero.
    const double moyenne = Somme_coef_cur != 0 ? Total_points_cur / Somme_coef_cur : 0;
    Moyenne->Caption = A4 ? TitreMoyenneA4() + TexteNote(moyenne) + QStringLiteral("/20") : GetLibMoyenne(LangueCarte(), false, moyenne);
    // The group sums go into the card totals before being cleared, so the next group starts from
    // zero and the card average weighs subjects, not groups.
    Somme_coef += Somme_coef_cur;
    Total_point += Total_points_cur;
    Somme_coef_cur = Total_points_cur = 0;
}

void TFormBulletinBase::RemplirResume(int Type, const QString& Periode)
{
    const QString annee = Session().Annee;
    const QString modele = LireFormatBulletin(annee, QStringLiteral("Standard"));
    // The period text is converted while the arguments are built, so a period that is not a number
    // throws before the summary is touched.
    InitSummaryBand(QuickRep1, Type, NumeroPeriode(Periode), modele, annee, AlgoMoyenne, Total_point, Somme_coef, SelectedClass);
}

int NumeroPeriode(const QString& Periode)
{
    bool ok = false;
    // Surrounding spaces are accepted: " 3 " gives 3. Empty text or a word such as "Trim1" fails
    // the conversion and throws instead of passing as period 0.
    const int n = Periode.trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("« %1 » n'est pas un numéro de période valide.").arg(Periode));
    return n;
}

QVector<TColonneBulletin> ColonnesContigues(const QVector<std::pair<QString, double>>& Largeurs, const QVector<bool>& Gris,
                                            double Right)
{
    double total = 0;
    for (const auto& l : Largeurs) total += l.second;
    // The excess width is shared equally among the joints so that the last column ends at Right.
    // Three widths of 50 with Right = 148 overlap by 1 mm and give 0 to 50, 49 to 99 and 98 to
    // 148. A single column has no joint and keeps its own width.
    const double recouvrement = Largeurs.size() > 1 ? (total - Right) / (Largeurs.size() - 1) : 0;
    QVector<TColonneBulletin> cols;
    double x = 0;
    for (int i = 0; i < Largeurs.size(); ++i) {
        // Gris may be shorter than the list of widths; columns beyond its end are not grey.
        cols.append({Largeurs[i].first, x, x + Largeurs[i].second, i < Gris.size() && Gris[i]});
        x += Largeurs[i].second - recouvrement;
    }
    return cols;
}

void TLabelsLigne::Afficher(const TLigneBulletin& Ligne) const
{
    const std::pair<TQRLabel*, const QString*> cellules[] = {
        {Matiere, &Ligne.Matiere},         {Enseignant, &Ligne.Enseignant}, {Note1, &Ligne.Note1},
        {Note2, &Ligne.Note2},             {Note, &Ligne.Note},             {Coefficient, &Ligne.Coefficient},
        {Points, &Ligne.Points},           {Rang, &Ligne.Rang},             {MoyClasse, &Ligne.MoyClasse},
        {MinNote, &Ligne.MinNote},         {MaxNote, &Ligne.MaxNote},       {Appreciation, &Ligne.Appreciation},
    };
    // A layout leaves null the labels it does not have, and those texts are skipped.
    for (const auto& [label, texte] : cellules)
        if (label) label->Caption = *texte;
    // Arranging the subject and teacher lines comes last because it must work on this row's texts,
    // not the previous row's.
    LignesMatiere.Disposer();
}

TLignesMatiere LignesDansCellule(TQRCustomLabel* Matiere, TQRLabel* Enseignant, const TQRBand* Detail)
{
    // The cells' rules are drawn inside them.
    const double regle = PxToMm(kPlumeCellule);
    // One pen width is taken off the band height so that the two lines fit between the rules. The
    // height is read now, so the band must already have its final size.
    return TLignesMatiere(Matiere, Enseignant, Detail->Height - regle);
}

TEnteteEcole EnteteEcoleTrimestre(double GaucheFr, double LargeurFr, double GaucheEn, double LargeurEn)
{
    TEnteteEcole e;
    e.GaucheFr = GaucheFr;
    e.LargeurFr = LargeurFr;
    e.GaucheEn = GaucheEn;
    e.LargeurEn = LargeurEn;
    // Tops of the seven heading lines in printing order: three titles, name, motto, address and
    // school year. Texts and logo measures are not set here and keep the struct's defaults until
    // the caller fills them.
    const double tops[7] = {0.5, 3.7, 6.1, 9.5, 13.0, 15.6, 19.3};
    std::copy(std::begin(tops), std::end(tops), e.Tops);
    for (int i = 0; i < 3; ++i) {
        e.NomsFr[i] = QStringLiteral("QRLabelTitre%1FR").arg(i + 1);
        e.NomsEn[i] = QStringLiteral("QRLabelTitre%1EN").arg(i + 1);
    }
    e.SizeNom = 10;
    return e;
}
