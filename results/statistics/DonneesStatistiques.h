#pragma once
// What the statistics printouts read: the marks statistics per subject and class of a sequence, a
// term or the year (with the students who hold the best and the lowest mark of each class), the
// same for the subjects and classes of one teacher, and the general statistics per class of the
// views statistiques_sequentielles, statistiques_trimestrielles and statistiques_annuelles. Each
// reader builds the work table or view its period needs, reads every class at once in one or two
// statements, and drops the work object before it returns, whatever happens: nothing is left on
// the server. The running totals of a level and of a subject and the texts printed are computed
// here apart from any layout.

#include "Database.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

enum TTypeSessionStat : int { STAT_SEQUENTIEL = 0, STAT_TRIMESTRIEL = 1, STAT_ANNUEL = 2 };

// ---------------------------------------------------------------------------------------------
// Statistics per subject and per teacher

struct TParamsStatMatiere {
    int Type = STAT_SEQUENTIEL;
    QString Periode;        // "1" to "6" for a sequence, "1" to "3" for a term; unused for the year
    QString CodeMatiere;    // one subject; empty: every subject (the year always needs one)
    QString MatEnseignant;  // only the classes where this teacher gives the subject (a sequence)
};

// One subject in one class.
struct TLigneStatMatiere {
    QString CodeMatiere, Matiere, Classe, Niveau, CodeNiveau;
    int OrdreNiveau = 0;
    int Effectif = 0;          // mark rows of the period, dispensed ones included
    int ElevesClasse = 0;      // of them not dispensed
    int NbMoyenne = 0;         // marks >= 10
    int NbTableauHonneur = 0;  // 12 <= mark < 13
    int NbEncouragement = 0;   // 13 <= mark < 14
    int NbFelicitation = 0;    // mark >= 14
    std::optional<double> Premier, Dernier, MoyClasse;  // none when the class has no mark to rank
    QString NomsPremier, NomsDernier;  // "nom pnom" joined by ", "
};

// The statistics per subject and class, ordered by subject code, level order, level name, level
// code and class code. The term reads the user's term view, the year the annual marks of the
// subject (CodeMatiere required); both are dropped before the rows are returned.
QVector<TLigneStatMatiere> LireStatistiquesParMatiere(const TParamsStatMatiere& Params);

// The statistics of the subjects and classes the teacher gives, for a sequence or a term (the
// term from the per-teacher term table, dropped before the rows are returned). No names.
QVector<TLigneStatMatiere> LireStatistiquesParEnseignant(int Type, const QString& Periode, const QString& MatEnseignant);

// The running totals of a level or of a subject: counts, and the best and lowest marks with their
// names and classes. Only classes that have marks to rank take part in the extremes; an equal
// value adds its names and classes after ", ".
struct TCumulStat {
    int Effectif = 0, ElevesClasse = 0, NbMoyenne = 0, NbTableauHonneur = 0, NbEncouragement = 0, NbFelicitation = 0;
    bool AExtremes = false;
    double Premier = 0, Dernier = 20;
    QString NomsPremier, NomsDernier, ClassesPremier, ClassesDernier;

    void AjouterClasse(const TLigneStatMatiere& l);
    void AjouterCumul(const TCumulStat& c);
    std::optional<double> PremierOpt() const { return AExtremes ? std::optional<double>(Premier) : std::nullopt; }
    std::optional<double> DernierOpt() const { return AExtremes ? std::optional<double>(Dernier) : std::nullopt; }
};

QString TauxStat(int Part, int Sur);                      // Part x 100 / Sur "00.00"; "00.00" when Sur is 0
QString NoteStat(const std::optional<double>& Note);     // "00.00", "--" when none
// Lines of a level's summary under its classes.
QString LigneDernierNiveauStat(const TCumulStat& n);
QString LignePremierNiveauStat(const TCumulStat& n);
QString LigneMentionsNiveauStat(const TCumulStat& n);
// The lines of a subject's summary, in print order (shares over the head count).
QStringList LignesResumeMatiere(const TCumulStat& t);
// The titles of the report and of its subject summary.
QString TitreStatMatiere(int Type, bool UneMatiere, const QString& Matiere, const QString& Periode);
// A count with its share: "3(37.50%)".
QString CompteEtPart(int Compte, int Sur);

// ---------------------------------------------------------------------------------------------
// General statistics

// One class of a period, the figures of all students or of those in good standing.
struct TLigneStatGenerale {
    int IdSection = 0, OrdreNiveau = 0;
    QString CodeClasse;
    int Effectif = 0, EffectifGarcon = 0, EffectifFille = 0;
    int NbClasses = 0, NbClassesGarcon = 0, NbClassesFille = 0;  // students holding an average
    int NbMoy = 0, NbMoyGarcon = 0, NbMoyFille = 0;              // of them with a pass average
    double MoyPrem = 0, MoyDern = 0, MoyGen = 0;                 // 0 when the class has no average
    QString Titulaire;  // "civilite nom pnom" of the head teacher, empty when none
};

// The period code ("S1".."S6", "T1".."T3", "AN") of a period kind and number.
QString CodeSessionStat(int Type, const QString& Periode);
// The rows the view of the period holds (none for a period it does not hold), for one section
// (IdSection < 1: every section), ordered by section, level order and class code, with the head
// teachers (one more statement). They are computed as the view computes them, by a statement that
// reads only the averages of the period; a pass mark its rule refuses raises (LireMoyenneParametre).
QVector<TLigneStatGenerale> LireStatistiquesGenerales(int Type, const QString& Periode, int IdSection, bool EnRegle);
// The same rows as a dataset whose fields are named as read (id_section, code_classe,
// ordre_niveau, effectif, effectif_garcon, ..., moy_gen), for the workbook export.
std::unique_ptr<TClientDataSet> DataSetStatistiquesGenerales(const QVector<TLigneStatGenerale>& Lignes);
// The workbook's file name: "Statistique_Generale_" + the year, "/" replaced by "_".
QString NomFichierStatistiquesGenerales(const QString& Annee);

// The totals of the summary line; a class without average takes no part in the best and lowest.
struct TTotauxStatGenerale {
    TLigneStatGenerale Somme;  // the counts added up
    std::optional<double> MaxPrem, MinDern;
};
TTotauxStatGenerale TotaliserStatistiquesGenerales(const QVector<TLigneStatGenerale>& Lignes);
