#pragma once
// What the Golden report-card layouts share (sequence, term, term with evaluation marks, annual and
// annual by terms): builders that place components in report pixels (96 dpi), the school header and
// student block of the page header, the subject-line columns, the summary bands, and the fields and
// handler steps of a Golden layout.
//
// A Golden layout prints one student's card for one period on A4 portrait paper. The print dialog
// creates it, fills it through the filling routines
// (InitStudentData, InitClassData), points the report at the subject lines (the data module's
// ClientDataSetDonnees1: one row per subject, ordered by group then subject name), sets the class
// and the period, then previews, prints or exports the report. Printing writes nothing.

#include "QuickRep.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>

#include <initializer_list>

class TCClasse;
class TDataSet;

// ---------------------------------------------------------------------------------------------
// Builders (report pixels inside the band)

struct TGoldenStyle {
    double Size = 8;
    bool Bold = false;
    TAlignment Align = taLeftJustify;
};
TQRLabel* GoldenTexte(TQRBand* Band, const QString& Name, double X, double Y, double W, double H, TGoldenStyle Style = {},
                      const QString& Caption = QString());
TQRDBText* GoldenChamp(TQRBand* Band, const QString& Name, double X, double Y, double W, double H, const QString& Field,
                       TGoldenStyle Style = {}, const QString& Mask = QString());
// A framed rectangle (pen of two pixels), filled with the medium grey when asked.
TQRShape* GoldenCadre(TQRBand* Band, const QString& Name, double X, double Y, double W, double H, bool Gris = false);
TQRShape* GoldenTraitVertical(TQRBand* Band, const QString& Name, double X, double Y, double H);
TQRImage* GoldenImage(TQRBand* Band, const QString& Name, double X, double Y, double W, double H);
QColor GrisGolden();

// One column of the subject lines: its title with its frame in the page header, its cell frame
// in the detail band. Empty frame names get a name of their own.
struct TGoldenColonne {
    QString Titre;       // title label
    QString Legende;     // design caption of the title
    QString CadreTitre;  // frame of the title
    QString CadreCellule;
    double X = 0, W = 0;
    bool Gris = false;
};
// Adds the titles at TitreY (height TitreH) and the cell frames over DetailH pixels.
void GoldenColonnes(TQRBand* Entete, double TitreY, double TitreH, TQRBand* Detail, double DetailH,
                    const QVector<TGoldenColonne>& Colonnes);
// A value label inside a column (centred unless told).
TQRLabel* GoldenValeur(TQRBand* Detail, const QString& Name, const TGoldenColonne& Colonne, double DetailH,
                       TGoldenStyle Style = {8, false, taCenter});
TQRDBText* GoldenValeurChamp(TQRBand* Detail, const QString& Name, const TGoldenColonne& Colonne, double DetailH,
                             const QString& Field, TGoldenStyle Style = {8, false, taCenter}, const QString& Mask = QString());

// The page header above the column titles: the national lines (NationalGauche: the names of the
// three French lines), the school header with the logo, the title, the class and the student block
// with the photo. Ends at pixel 200; the column titles take the rest of the band.
void GoldenEntete(TQRBand* Band, const QStringList& NationalGauche, bool NomPrenomFixe);

// Summary bands. Sequence: discipline of the sequence, student's work, class profile, appreciation,
// visas. Term: discipline of the two sequences and the term, the two sequence averages, the recall
// of earlier averages. Annual: conduct of the periods (6 sequences or 3 terms) and the year, the
// period averages, the council decision.
void GoldenResumeSequence(TQRBand* Band);
void GoldenResumeTrimestre(TQRBand* Band);
void GoldenResumeAnnuel(TQRBand* Band, int NbPeriodes, const QString& MotPeriode);

// "00.00" and the shortest decimal text, with the workstation's decimal separator; "00.0".
QString GoldenNote(double Valeur);
QString GoldenCourt(double Valeur);
QString GoldenNote1(double Valeur);
// "Moyenne : " / "Average : ", empty for another code.
QString GetLibPrefixeMoyenne(const QString& Langue);

// ---------------------------------------------------------------------------------------------
// The layout

class TFormBulletinGolden : public QObject {
    Q_OBJECT
public:
    ~TFormBulletinGolden() override;

    TQuickRep* QuickRepGolden;

    // The student's class, owned by the caller; the card's language is its language.
    TCClasse* SelectedClass = nullptr;
    // Average method handed to the summary routine.
    QString AlgoMoyenne;
    // Print each subject's teacher.
    bool DisplayLecturerName = true;
    // The school-year code (the login's, unless the caller sets another).
    QString Annee;
    // Sums of the open subject group and of the whole card.
    double Somme_coef_cur = 0;
    double Total_points_cur = 0;
    double Somme_coef = 0;
    double Total_point = 0;

    // The subject lines the report walks (every data-bound text follows the report's dataset).
    void SetDataSet(TDataSet* Donnees);
    // Closes the shared datasets of the data module.
    void FormClose();

protected:
    TFormBulletinGolden(QObject* owner, const QString& name, double MargeBas);

    QString LangueCarte() const;
    QString CodeClasse() const;
    // Fields of the current subject line.
    QString Texte(const char* Champ) const;
    double Nombre(const char* Champ) const;
    // "00.00" of a mark, or Tiret when its flag is "1".
    QString NoteOuTiret(const char* Note, const char* Dispense, const QString& Tiret) const;
    // Civility abbreviation in the line language and name.
    QString EnseignantLigne() const;
    // The word of a mark: the band of the language (BandeLangue) holding it, else the fixed word of
    // the line language; a negative mark takes the fixed word.
    QString AppreciationLigne(double Note, const QString& BandeLangue) const;
    // Competence text of the subject for the period, empty when none.
    QString CompetencesLigne(const QString& TypeSession, const QString& Session) const;
    void RemettreAZero();
    // Adds the current line to the open group when its flag is "0".
    void Compter();
    // Group footer: shows the open group and adds it to the card. The points print "00.00", as
    // every total; sequence and term cards write the coefficient as its shortest text and the
    // average through GetLibMoyenne; annual cards the coefficient "00.0" and the prefix followed
    // by "00.00/20".
    enum TPiedGroupe { pgPeriode, pgAnnuel };
    void FermerGroupe(TQRLabel* Coef, TQRLabel* Points, TQRLabel* Moyenne, TQRLabel* Resume, TPiedGroupe Mode);
    // "Imprimé le ..." of the database server's date and time in the card's language.
    void PiedDePage(TQRLabel* Note);
    // The school year prints the competences targeted on each subject line
    // (REPORT_DISPLAY_COMPETENCES_ON_REPORT "1").
    bool CompetencesSurBulletin() const;
    // Arranges the subject line for the competences column. Shown: the teacher moves under the
    // subject in small type, the line grows and the column rules named in Filets with it. Hidden:
    // the competences cell leaves the page and the line keeps its height.
    void DisposerCompetences(bool Afficher, TQRBand* Detail, TQRDBText* Matiere, TQRLabel* Enseignant, TQRLabel* Competences,
                             std::initializer_list<const char*> Filets);
    // The points, rank, competences and appreciation of a term card's subject line; an exempted
    // line shows Tiret and the not-classified text of its language.
    void FinirLigneTrimestre(TQRLabel* Points, TQRLabel* Rang, TQRLabel* Competences, TQRLabel* Appreciation,
                             bool AfficherCompetences, const QString& Trimestre, const QString& Tiret);
    // The summary routine on the report Courant with the card sums, in the school year's report
    // template (ModeleDefaut when none is set).
    void RemplirResumeGolden(TQuickRep* Courant, int Type, int Periode, const QString& ModeleDefaut);
};

// The period number of a card field ("1".."7"); raises when it is not a number.
int NumeroPeriodeGolden(const QString& Periode);
