#pragma once
// What the Standard and A4 report-card layouts share: the texts of one subject line read from the
// subject-lines dataset, the group and card accumulators, and the small builders that place
// labels, cells and pictures on a band.
//
// The subject-lines dataset holds one row per subject of the student's class, ordered by subject
// group then label, with the fields lib, groupe, coef, note, dispense, rang, moyClasse, minNote,
// maxNote, enseignant, civilite, code_langue; a term card adds note1, note2, dispense1, dispense2.
// A null number counts as 0.

#include "LignesMatiere.h"
#include "QuickRep.h"

#include <QColor>
#include <QObject>
#include <QVector>
#include <QString>

class TDataSet;

// The texts of the current subject line. Tiret is what an exempted cell shows ("--" on the
// Standard layouts, "---" on the A4 ones).
struct TLigneBulletin {
    QString Matiere;       // lib
    QString Enseignant;    // civility abbreviation and name in the line language, or empty
    QString Note;          // period mark
    QString Note1, Note2;  // the term's two sequence marks (term cards)
    QString Coefficient;   // general float text of coef
    QString Points;
    QString Rang;
    QString MoyClasse, MinNote, MaxNote;
    QString Appreciation;
    bool Compte = false;   // not exempted: the line adds to the group sums
    double Coef = 0;
    double PointsValeur = 0;
};

// Reads the current row. The appreciation of a line that counts is the label of the school year's
// appreciation band of the line language containing the mark, else the fixed word of the mark;
// an exempted line shows the not-classified text of its language.
TLigneBulletin LireLigneBulletin(TDataSet* Donnees, bool DisplayLecturerName, const QString& Annee, const QString& Tiret,
                                 bool Trimestre);

// "00.00" (two decimals, at least two integer digits) and the shortest decimal text, both with the
// workstation's decimal separator.
QString TexteNote(double Valeur);
QString TexteCourt(double Valeur);

// The four sums of a card: the open subject group and the groups already closed.
struct TCumulsBulletin {
    double Somme_coef_cur = 0;
    double Total_points_cur = 0;
    double Somme_coef = 0;
    double Total_point = 0;
};

// Builders. Positions in millimetres inside the band; Size 0 keeps the report's default size.
struct TStyleTexte {
    double Size = 0;
    bool Bold = false;
    TAlignment Align = taLeftJustify;
    bool Underline = false;
};
TQRLabel* AjouterTexte(TQRBand* Band, const QString& Name, double Left, double Top, double Width, TStyleTexte Style = {},
                       const QString& Caption = QString());
TQRDBText* AjouterChamp(TQRBand* Band, const QString& Name, double Left, double Top, double Width, const QString& Field,
                        TStyleTexte Style = {}, const QString& Mask = QString());
// A framed cell (rectangle, pen of PenWidth pixels), grey when asked.
TQRShape* AjouterCellule(TQRBand* Band, const QString& Name, double Left, double Top, double Width, double Height,
                         bool Gris = false, double PenWidth = 1);
TQRShape* AjouterTrait(TQRBand* Band, const QString& Name, double Left, double Top, double Width);
TQRShape* AjouterTraitVertical(TQRBand* Band, const QString& Name, double Left, double Top, double Height);
TQRImage* AjouterImage(TQRBand* Band, const QString& Name, double Left, double Top, double Side, bool Cadre = false);

// The grey of the headings and of the mark and class-average cells.
QColor GrisBulletin();
// The dark grey of the heading of the recall of averages.
QColor GrisFonceBulletin();

// Paper, margins and preview settings of the report-card layouts.
void PreparerRapportBulletin(TQuickRep* Rep, double FontSize);

// The school header in two columns: for each language the three national lines, the school name,
// the motto, the postal line and the school-year line, centred. A national line with a caption is
// fixed (no filling routine has its name).
struct TEnteteEcole {
    double GaucheFr = 0, LargeurFr = 0, GaucheEn = 0, LargeurEn = 0;
    double Tops[7] = {};
    QString NomsFr[3], NomsEn[3];
    QString TextesFr[3], TextesEn[3];
    double Size = 8;         // national lines, postal and school-year lines
    double SizeNom = 8;      // school name (bold)
    // The school's logo between the two columns, a square of LogoCote millimetres from the band's
    // top at LogoGauche: the texts of each column stand in the room beside it (fitted to it).
    double LogoGauche = 0, LogoCote = 0;
};
// Adds the logo, QRImageLogoEtablissement, when the header has one.
void AjouterEnteteEcole(TQRBand* Band, const TEnteteEcole& Entete);
// The header of the term cards: national lines QRLabelTitre1FR.. and QRLabelTitre1EN.. filled by
// the routines, the school name in 10 points, the usual line tops.
TEnteteEcole EnteteEcoleTrimestre(double GaucheFr, double LargeurFr, double GaucheEn, double LargeurEn);

// One column of the subject lines: its title cell in the header's last row and its value cell in
// the detail band share the left and right edges.
struct TColonneBulletin {
    QString Titre;
    double Gauche = 0, Droite = 0;
    bool Gris = false;
};
void AjouterColonnes(TQRBand* Entete, double HautTitres, double BasTitres, TQRBand* Detail,
                     const QVector<TColonneBulletin>& Colonnes);
// A value label inside the column's cell.
TQRLabel* AjouterValeur(TQRBand* Detail, const QString& Name, const TColonneBulletin& Colonne, double Top,
                        TStyleTexte Style = {});
TQRDBText* AjouterValeurChamp(TQRBand* Detail, const QString& Name, const TColonneBulletin& Colonne, double Top,
                              const QString& Field, TStyleTexte Style = {}, const QString& Mask = QString());

// A framed block of the summary band with its heading label on a grey cell; the frame and the
// heading cell are named after the heading (+ "Cadre", + "Fond") unless HeadingShape names the cell.
TQRLabel* AjouterBloc(TQRBand* Band, const QString& Heading, double Left, double Top, double Right, double Bottom,
                      double HeadingHeight, TStyleTexte HeadingStyle = {0, true, taCenter},
                      const QString& HeadingShape = QString(), QColor Fond = QColor());

// The value labels of a card's subject line (a sequence card's or a term card's: a layout sets the
// ones it has); Afficher shows the texts of the current line in those set, then lays the subject
// and the teacher's line in their cell.
struct TLabelsLigne {
    TQRLabel *Matiere = nullptr, *Enseignant = nullptr, *Note1 = nullptr, *Note2 = nullptr, *Note = nullptr,
             *Coefficient = nullptr, *Points = nullptr, *Rang = nullptr, *MoyClasse = nullptr, *MinNote = nullptr,
             *MaxNote = nullptr, *Appreciation = nullptr;
    TLignesMatiere LignesMatiere;
    void Afficher(const TLigneBulletin& Ligne) const;
};
// The subject and the teacher's line under it inside the subject cell of the detail band, whose
// cells AjouterColonnes draws.
TLignesMatiere LignesDansCellule(TQRCustomLabel* Matiere, TQRLabel* Enseignant, const TQRBand* Detail);

class TCClasse;

// The fields and handler steps common to the four layouts. A layout prints one student's card for
// one period: the print dialog creates it, fills it through the filling routines, sets the class,
// the period and DisplayLecturerName, points the report at the subject lines, then previews,
// prints or exports it. Printing writes nothing.
class TFormBulletinBase : public QObject {
    Q_OBJECT
public:
    // Average method handed to the summary routine (read on annual cards only).
    QString AlgoMoyenne;
    // Sums of the open subject group and of the groups already closed.
    double Somme_coef_cur = 0;
    double Total_points_cur = 0;
    double Somme_coef = 0;
    double Total_point = 0;
    // The student's class, owned by the caller; its teaching language is the card's language.
    TCClasse* SelectedClass = nullptr;
    // Print the teacher's name under each subject.
    bool DisplayLecturerName = true;

    TQuickRep* QuickRep1;

    // The subject lines the report walks (its data-bound texts follow the report's dataset).
    void SetDataSet(TDataSet* Donnees);
    // Closes the shared datasets of the data module.
    void FormClose();

protected:
    TFormBulletinBase(QObject* owner, const QString& name);
    QString LangueCarte() const;
    // Report start: the four sums at 0.
    void RemettreAZero();
    // The current subject line; adds it to the open group when it counts.
    TLigneBulletin LigneCourante(const QString& Tiret, bool Trimestre);
    // Whether the card's class is taught in English.
    bool CarteEnAnglais() const;
    // The group caption and the title of the group average of the A4 layouts: "Résumé  Groupe "
    // and "Moyenne : ", "Group summary " and "Average : " on an English class's card.
    QString ResumeGroupeA4() const;
    QString TitreMoyenneA4() const;
    // Group footer: shows the open group's sums and average, then closes the group. Standard
    // layouts write the average text of the card's language, A4 layouts "Moyenne : xx.xx/20"
    // ("Average : xx.xx/20" in English).
    void FermerGroupe(TQRLabel* Coef, TQRLabel* Points, TQRLabel* Moyenne, bool A4);
    // Summary: the template of the school year, then the summary routine with the card sums.
    void RemplirResume(int Type, const QString& Periode);
};

// The period number of a card field ("1".."7"); raises when it is not a number.
int NumeroPeriode(const QString& Periode);

// Columns laid side by side from the left edge of the band, each cell overlapping the previous one
// so that the row ends at Right.
QVector<TColonneBulletin> ColonnesContigues(const QVector<std::pair<QString, double>>& Largeurs, const QVector<bool>& Gris,
                                            double Right);
