#pragma once
// The routines that fill any report-card layout by component name: component access and hiding,
// the class statistics a card prints, the summary band, the student block, the class block and the
// annual period details. A layout gives a component exactly the name a routine addresses; a name
// the layout lacks is skipped without a message, so one set of routines serves every layout family.
//
// A hidden component stays in the layout but prints nothing: frame off, caption cleared, a shape's
// brush and pen white, and its left edge at 3000 pixels.

#include <QDate>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QImage;
class TCClasse;
class TCEleve;
class TQRComponent;
class TQRLabel;
class TQRShape;
class TQuickRep;

// ---------------------------------------------------------------------------------------------
// Component access (UniteFunctionsBulletin_access.cpp)

TQRComponent* FindReportComponent(const TQuickRep* Form, const QString& Name);
TQRComponent* GetReportComponent(const TQuickRep* Form, const QString& Name);
// Sets the caption of the named label (nothing when the layout lacks it). A failure plays the
// failure sound and shows "Une erreur est survenue. Opération annulée." with its cause.
void SetLabelCaption(TQuickRep* Form, const QString& Name, const QString& Text);
// The picture of the named image: Image when given, else the default student picture when
// UseDefault, else none.
void SetImagePicture(TQuickRep* Form, const QString& Name, const QImage* Image, bool UseDefault);
void HideReportShape(TQRShape* Shape);
void HideReportLabel(TQRComponent* Label);
// Hides the lower class-profile rows (success rate, number of averages, standard deviation) and
// moves the formula lines up.
void HideClassProfile(TQuickRep* Form);
// The picture a card shows for a student without photo (the main window sets it at start-up).
void SetPhotoEleveParDefaut(const QImage& Image);
QImage PhotoEleveParDefaut();

// ---------------------------------------------------------------------------------------------
// Class statistics and summary band (UniteFunctionsBulletin_summary.cpp)

struct TStatBulletin {
    double MoyenneMax = 0, MoyenneMin = 0, MoyenneClasse = 0, EcartType = 0;
    int NbMoyennes = 0;    // averages at or above the admission mark
    int Effectif = 0;      // students with an average for the period
    int EffectifRang = 0;  // every student with an average, in good standing or not: beside a rank
};
// The figures of a class for a period (Type 0 sequence, 1 term, 2 year) over the averages of at
// least 0 of its students, or of those in good standing only when EnRegle (every figure alike);
// all 0 when there is none. EffectifRang is never filtered: a rank counts every student of the
// class with a higher average, so the head count printed beside it counts them all too.
TStatBulletin CalcStatBulletin(const QString& CodeClasse, int Type, int Periode, bool EnRegle, double MoyenneAdmission);
TStatBulletin CalcStatBulletinEvaluation(const QString& CodeClasse, const QString& Evaluation, const QString& Sequence,
                                         bool EnRegle, double MoyenneAdmission);
// Captions of the summary band, totals of points and coefficients, recalled period captions; the
// discipline and student-work blocks re-arranged on term and annual cards as the settings ask.
void InitSummaryBand(TQuickRep* Form, int Type, int Periode, const QString& Template, const QString& Annee,
                     const QString& AlgoMoyenne, double TotalPoints, double TotalCoef, const TCClasse* Classe);
void AdjustDisciplineHeaderLayout(TQuickRep* Form, const QString& Template);
void AdjustAnnualDisciplineLayout(TQuickRep* Form, const QString& Template, const QString& AlgoMoyenne);

// ---------------------------------------------------------------------------------------------
// What the cards of one class read alike (UniteFunctionsBulletin_student.cpp)

// The figures the student and class blocks of a class's cards would read card by card, read for the
// whole class in a few statements (a class batch of cards): the students' identities, their
// averages, ranks and ex aequo counts for the period, the two sequence averages of a term, the
// students definitively excluded and the head teacher. Read on one thread, then only read (the
// worker threads of a batch share it). The routines below answer from it for the students of the
// class it was read for, and read the database as always for any other student or period.
struct TDonneesBlocsClasse {
    // Type 0 sequence, 1 term, 2 year; Periode the sequence or term (any for the year).
    void Charger(const QString& Annee, int Type, int Periode, const QString& CodeClasse);
    // The same reads, not run yet: each fills members of its own, so that a caller may run them at
    // the same time, each on a connection of its own (the object must stay until they are done).
    std::vector<std::function<void()>> Lectures(const QString& Annee, int Type, int Periode, const QString& CodeClasse);
    // Whether it holds the student's figures for this class, period kind and period.
    bool Tient(const QString& Matricule, const QString& Classe, int Type, int Periode) const;
    // A new student object with what TCEleve::findByMatricule reads; nullptr when not held.
    std::unique_ptr<TCEleve> Eleve(const QString& Matricule) const;

    struct TIdentite {
        QString Matricule, Nom, Prenom, Nationalite, Telephone, Adresse, IdUnique, Pere, Mere, Tuteur, EnRegle, Redoublant,
            EnregistrePar, LieuNaissance, Classe, Sexe;
        double MontantVerse = 0;
        QDate DateNaissance;
    };
    struct TRang {
        double Moyenne = -1;  // -1 when not ranked
        bool Classee = false;
        int Rang = 0, NbExAequo = 0;
    };
    struct TSequences {
        double Moyenne1 = 0, Moyenne2 = 0;
        QString Classe1, Classe2;
    };
    QString CodeClasse;
    int Type = -1, Periode = 0;
    QHash<QString, TIdentite> Eleves;      // every student of the class
    QHash<QString, TRang> Rangs;           // those with an average for the period
    QHash<QString, TSequences> Sequences;  // a term: those with both sequence averages
    QSet<QString> ExclusDefinitivement;
    bool ProfPrincipalTrouve = false;
    QString ProfPrincipalCivilite, ProfPrincipalNom, ProfPrincipalPrenom;
};

// ---------------------------------------------------------------------------------------------
// Student block and annual period details (UniteFunctionsBulletin_student.cpp)

// Identity, photo, rank and average, subjects passed, discipline, recalled averages, formula, the
// annual decision and the work appreciation of one student. Serie: the orientation series on annual
// cards; NoteReussite: the pass mark of a subject (-1: not asked).
// Classe: the student's class when the caller holds it already (read afresh otherwise).
// Effectif: the head count printed beside the rank (TStatBulletin::EffectifRang). Donnees: the
// class's figures read beforehand, if any.
void InitStudentData(TQuickRep* Form, const TCEleve* Eleve, int Type, int Periode, int Effectif, const QString& Annee,
                     const QString& Template, const QString& AlgoMoyenne, const QString& Serie, bool AfficherMatieresReussies,
                     double MoyenneAdmission, double NoteReussite, const TCClasse* Classe = nullptr,
                     const TDonneesBlocsClasse* Donnees = nullptr);
void InitDisciplineByPeriod(TQuickRep* Form, const TCEleve* Eleve, const TCClasse* Classe, const QString& AlgoMoyenne);
void InitDetailsMoyenneRandAnnuelle(TQuickRep* Form, const TCEleve* Eleve, const TCClasse* Classe, const QString& AlgoMoyenne,
                                    const QString& MotSequenceFr, const QString& MotSequenceEn);

// ---------------------------------------------------------------------------------------------
// Class block (UniteFunctionsBulletin_class.cpp)

void InitClassData(TQuickRep* Form, const TCClasse* Classe, int Type, int Periode, int NbMoyennes, int Effectif,
                   bool EnRegle, double MoyenneAdmission, double MoyenneClasse, double MoyenneMax, double MoyenneMin,
                   double EcartType, const QString& Template, const QString& Annee, const QString& AlgoMoyenne,
                   bool AnnuelParTrimestres, const TDonneesBlocsClasse* Donnees = nullptr);

// The language code of a class ("FR", "EN"; empty when unknown).
QString LangueClasse(const TCClasse* Classe);
// "00.00" with the workstation's decimal separator (-1 prints as -01.00); the marks module's
// routine (UniteFonctionReport_notes.h), declared here for the report-card routines.
QString FormatNote(double Valeur);
// The display mask of a subject's coefficient on the cards: its shortest decimal form (2, 1.5,
// 0.25) with the workstation's decimal separator, as every other figure of a card.
QString MasqueCoefficient();
