#pragma once
// What the two report-card print dialogs share: the layout that a template and a period kind
// call for, the subject lines of a whole class read in one statement, the checks on the averages
// a card needs, and the preparation of one card (filling routines, bindings, subject lines).
//
// Period kinds: 0 sequence (1..7), 1 term (1..3), 2 year (period -1).

#include "UniteFunctionsBulletin.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class TCClasse;
class TCEleve;
class TClientDataSet;
class TDataSet;
class TQuickRep;

enum TTypeCarte : int { CARTE_SEQUENCE = 0, CARTE_TRIMESTRE = 1, CARTE_ANNEE = 2 };

// A created layout, whatever its family: the form, its report, and how the dialog binds it.
struct TMiseEnPage {
    std::unique_ptr<QObject> Forme;
    TQuickRep* Rapport = nullptr;
    // Points the report and its data-bound texts at the subject lines, and sets the class, the
    // average method and whether the teachers' names print.
    std::function<void(TDataSet* Lignes, TCClasse* Classe, const QString& AlgoMoyenne, bool DisplayLecturerName)> Lier;
    // The evaluation titles a card with evaluation marks reads (kept as long as the layout).
    QStringList Evaluations1, Evaluations2;
    ~TMiseEnPage();
};

// The layout for a template ("Standard", "A4", "Golden") and a period kind, its period field set
// (sequence or term number as text). nullptr when the template has no layout of that kind (an
// unknown template; a year card on "Standard" or "A4", which the dialogs refuse beforehand).
// ParTrimestres asks the annual card by terms. Serie: the orientation series of an annual card.
std::unique_ptr<TMiseEnPage> CreerMiseEnPage(const QString& Template, int Type, int Periode, bool ParTrimestres,
                                              const QString& Serie = QString());
// The term card with evaluation marks (only the Golden family has one; nullptr otherwise), its
// evaluation columns arranged for the two lists. SignalerOmises: tell the user when a term has
// more evaluations than the card has columns (a class batch tells it once).
std::unique_ptr<TMiseEnPage> CreerMiseEnPageEvaluations(const QString& Template, int Trimestre, const QString& Matricule,
                                                         const QStringList& Evaluations1, const QStringList& Evaluations2,
                                                         bool SignalerOmises = true);
// Tells the user once, before a class batch of such cards, that the evaluations beyond the card's
// columns are left out (nothing when they fit or the template has no such card).
void SignalerEvaluationsOmises(const QString& Template, const QStringList& Evaluations1, const QStringList& Evaluations2);

// The subject lines of every student of a class for a period, read in one statement; the class
// figures of each subject (rank, class average, lowest and highest mark) are computed from the same
// rows. SansExclus leaves excluded students out of the lines and of the figures.
class TLignesBulletinClasse {
public:
    // Term cards read the term view of the connection (VueTrimestre), which must exist.
    void Charger(int Type, int Periode, bool ParTrimestres, const QString& CodeClasse, bool SansExclus,
                 const QString& VueTrimestre = QString());
    // The same read in parts not run yet, cut at the matricules Bornes (in ascending order): each
    // part reads the students between two bounds, so that a caller may run them at the same time,
    // each on a connection of its own; Assembler then makes the lines once they are all done.
    std::vector<std::function<void()>> Lectures(int Type, int Periode, bool ParTrimestres, const QString& CodeClasse,
                                                bool SansExclus, const QString& VueTrimestre, const QStringList& Bornes);
    void Assembler();
    // The lines of one student into Cible (one row per subject, by group then subject name).
    void Remplir(const QString& Matricule, TDataSet* Cible) const;
    int NombreLignes(const QString& Matricule) const { return ParEleve.value(Matricule).size(); }

    QStringList Champs;
    QHash<QString, QVector<QVector<QVariant>>> ParEleve;

private:
    struct TPartie {
        QStringList champs;
        QVector<QVector<QVariant>> lignes;
    };
    std::vector<TPartie> parties_;
};

// The user's term view (on this connection) of a class and term, rebuilt for a print of term cards
// and dropped when the guard goes, on every path (a refusal or an error included).
class TVueTrimestre {
public:
    TVueTrimestre(const QString& Annee, int Trimestre, const QString& CodeClasse);
    ~TVueTrimestre();
    TVueTrimestre(const TVueTrimestre&) = delete;
    TVueTrimestre& operator=(const TVueTrimestre&) = delete;
    // The view's name, for TLignesBulletinClasse::Charger.
    const QString& Nom() const { return nom_; }

private:
    QString annee_, nom_;
};

// The statement behind TLignesBulletinClasse (parameters :classe and, by kind, :sequence or
// :seq1 and :seq2); Bornes, conditions on the matricule E.mat added to its WHERE clause.
QString RequeteLignesBulletin(int Type, bool ParTrimestres, const QString& VueTrimestre, bool SansExclus,
                              const QString& Bornes = QString());

// The students of a list that lack one of the two sequence averages of the term, in one statement.
QStringList SansMoyennesTrimestre(const QStringList& Matricules, int Trimestre);
// The first non-excluded student of the class (in good standing only when EnRegle) without his
// average of the sequence (CARTE_SEQUENCE) or of the term (CARTE_TRIMESTRE); empty when every one
// has it.
QString PremierSansMoyenne(const QString& CodeClasse, bool EnRegle, int Type, int Periode);

// The photos of a class's students in one statement, by matricule (students without photo absent).
QHash<QString, QImage> PhotosClasse(const QString& CodeClasse);
// One student's photo (a null image when none).
QImage PhotoEleve(const QString& Matricule);

// The values one card needs besides the student.
struct TContexteCarte {
    QString Annee;
    QString Template;
    QString AlgoMoyenne;
    int Type = 0;
    int Periode = 0;
    TStatBulletin Stat;
    bool EnRegle = false;
    double MoyenneAdmission = 10;
    bool ParTrimestres = false;
    bool AfficherMatieresReussies = false;
    double NoteReussite = -1;
    bool DisplayLecturerName = true;
    // The figures of the class's cards read once for the class (a class batch), if any.
    std::shared_ptr<const TDonneesBlocsClasse> Donnees;
};

// Reads what a card of the class needs of the year's settings into Ctx (year, template, average
// method of its kind, teachers' names, the level's admission mark) and sets its kind, period and
// the user's choices. DetailTrimestres asks the annual card by terms, which the annual average
// method must allow: the refusal text when it does not, empty otherwise.
QString LireContexteCarte(TContexteCarte& Ctx, const QString& CodeClasse, int Type, int Periode, bool EnRegle,
                          bool AfficherMatieresReussies, double NoteReussite, bool DetailTrimestres);
// The refusal text of the template for the card asked ("Standard" and "A4" have neither annual
// cards nor cards with evaluation marks), empty when it has the card.
QString RefusModeleCarte(const TContexteCarte& Ctx, bool AvecEvaluations);

// Fills a created layout for one student: student block, class block, bindings; Lignes holds the
// student's subject lines.
void PreparerCarte(TMiseEnPage& Carte, const TContexteCarte& Contexte, const TCEleve* Eleve, TCClasse* Classe,
                   const QString& Serie, TDataSet* Lignes);

// Parameter of the school year, with its default.
QString ParametreBulletin(const QString& Nom, const QString& Defaut);
// The admission mark of the class's level (10 when the level has none).
double MoyenneAdmissionClasse(const QString& CodeClasse);
