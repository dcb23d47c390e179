#pragma once
// The marks routines: sequence marks, term marks, general averages with their ranked flag,
// derogation recomputations and the shared marks lookups. One header; one .cpp per theme
// (UniteFonctionReport_seq.cpp, _term.cpp, _averages.cpp, _derogation.cpp, _lookups.cpp).
//
// Every statement runs on the data module's connection to the school-year database. Unless a
// routine says otherwise it neither starts nor ends a transaction: the caller owns it. No routine
// here creates or drops a view or a persistent table while a transaction may be open.

#include "Database.h"

#include <QComboBox>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Told after each step of a long computation: steps done, steps in all.
using TProgressionCalcul = std::function<void(int fait, int total)>;

// ---------------------------------------------------------------------------------------------
// Codes shared by the marks routines

// Averaging methods, as stored in the parameters.
inline const QString METHODE_MOYENNE_PAR_PERIODE = QStringLiteral("Somme(Moyenne par period)/NB_Period");
inline const QString METHODE_NOTE_TRIM_COEF = QStringLiteral("Somme(Note_Trim*Coef)/Somme(Coef)");
inline const QString METHODE_MOYENNE_TRIM = QStringLiteral("Somme(Moyenne_Trim)/NB_Trimestre");
inline const QString METHODE_NOTE_ANN_COEF = QStringLiteral("Somme(Note_Ann*Coef)/Somme(Coef)");
// Term-mark methods (REPORT_TERM_MARK_COMPUTE_METHOD).
inline const QString METHODE_NOTE_TRIM_SEQUENCES = QStringLiteral("MOY_SEQU");
inline const QString METHODE_NOTE_TRIM_EVALUATIONS = QStringLiteral("MOY_EVAL");
// Derogation types tested by the averages.
inline const QString DEROGATION_CLASSEMENT_SEQUENTIEL = QStringLiteral("Classement séquentiel");
inline const QString DEROGATION_CLASSEMENT_ANNUEL = QStringLiteral("Classement annuel");

// The start of every error message of the marks computations (then the error's own text).
inline const QString MessageErreurCalcul = QStringLiteral("Une erreur est survenue : ");

// Period kinds of an average.
enum TTypeMoyenne : int { MOYENNE_SEQUENTIELLE = 0, MOYENNE_TRIMESTRIELLE = 1, MOYENNE_ANNUELLE = 2 };

// ---------------------------------------------------------------------------------------------
// Shared marks lookups (UniteFonctionReport_lookups.cpp)

// The periods "1" to "7" (7 the make-up session), each once whatever Flag (the callers' flag once
// added a second "7"); first selected.
void FillComboboxSessions(QComboBox* Combobox, quint8 Flag);
// "Toutes les dérogations" first when AvecToutes, then the first N derogation types; first selected.
void FillComboboxTypesDerogation(QComboBox* Combobox, int N, bool AvecToutes);
// The minimum payment of the class's level (0 for none).
double CalculVersementMin(const QString& CodeClasse);
// True when the class's head teacher is exactly Matricule.
bool EstProfTitulaire(const QString& Matricule, const QString& CodeClasse, const QString& Annee);
// The mean of every ranked average of the school for a period code ("S1".."S7", "T1".."T3", "AN").
double GetMoyenneGeneraleEtablissement(const QString& Session, bool EnRegle);
// The number of ranked students of the class for the period code, with boys and girls.
int GetEffectifMoyennesClasse(const QString& CodeClasse, const QString& Session, int& Garcons, int& Filles,
                              bool EnRegle);

// ---------------------------------------------------------------------------------------------
// Sequence marks (UniteFonctionReport_seq.cpp)
//
// The sequence mark of a subject is sum(mark x weight) / sum(weight) over the counted marks
// (mark >= 0 and weight > 0), whatever the weights add up to; a student without counted mark is
// dispensed (mark -1, dispense "1"). valide is "1" on every row of the class for the subject and
// sequence when at least one attending student has a counted mark, "0" otherwise.

// Locks, until the caller's transaction ends, the set-up of the class's subject in the sequence
// (its row of config_nb_devoir_seq). A save of marks that recomputes the subject's sequence marks
// takes it before it reads or writes a mark: two such saves then run one after the other, and the
// second reads the marks the first committed.
void VerrouillerMatiereSequence(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere);
// The same for set-ups given by id (config_nb_devoir_seq.id): locks those that exist and returns
// their ids. Every write that deletes an assignment, or the set-up that holds it, takes this guard
// (or VerrouillerMatiereSequence) before it reads what it deletes.
QStringList VerrouillerConfigurations(const QStringList& Ids);
// The guard rows alone, for set-ups the caller has locked already: on a node of a cluster, the rows
// a save of their marks writes too, so that the two collide there (VerrouLignes.h); nothing on one
// server, where the row locks serialise them.
void GarderConfigurations(const QStringList& Ids);
// The guard rows of subjects of a class (rows of classe_matiere, named by class and subject), on
// one server as on a cluster: the removal of a subject from its class (RetirerMatiereClasse) writes
// its row first, and so does every write that makes rows depend on the subject of the class (an
// evaluation's set-up, a make-up set-up, a competence), before it reads whether the class still
// teaches it. On one server the later of the two waits for the earlier's end; on two nodes of a
// cluster the one that commits last runs again; either then reads what the other left. Two
// statements whatever the number of subjects; nothing for none.
void GarderMatieresClasse(const QString& CodeClasse, const QStringList& CodesMatieres);
// Before a computation reads the marks, the assignments or the sequence marks of classes in
// sequences: locks the set-ups of those classes and sequences (config_nb_devoir_seq), which every
// write of their marks, of an assignment or of a sequence mark locks first (VerrouillerMatiereSequence,
// VerrouillerConfigurations): FOR UPDATE when Exclusif (a computation that stores sequence marks:
// such a write waits for it, or it for the write and then reads what the write committed), else in
// share mode (a computation that reads sequence marks: the same, while two such computations do
// not wait for each other). On a node of a cluster, their guard rows too (GarderConfigurations),
// which those writes write: the two collide there. Returns the ids of the set-ups locked. One
// statement on one server, three on a node of a cluster, whatever the number of classes. Annee
// names the year's database of the set-ups (the connection's own when empty).
QStringList VerrouillerConfigurationsClasses(const QStringList& Sequences, const QStringList& CodesClasses, bool Exclusif,
                                             const QString& Annee = QString());
// Recomputes one subject of a class (existing rows only) and the class's valide flag, from the
// marks as they are under the locks of the caller's transaction: the set-up (see above) and every
// mark of the subject are locked before they are read. A few statements, whatever the class size.
void CalculNotesSequentiellesMatiere(const QString& Sequence, const QString& CodeClasse, const QString& CodeMatiere);
// Recomputes one student in every subject (existing rows only); raises valide to "1" for the class
// in a subject where he now counts. The caller has locked the class's set-ups of the sequence
// (VerrouillerConfigurationsClasses, exclusive), before the student.
void CalculNotesSequentiellesEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule);
// Whose marks a computation of a class's sequence marks requires entered before it stores
// anything: nobody's (no check), every attending student's, or those of the students in good
// standing only. Never for the make-up session "7".
enum class TNotesExigees { Aucune, Toutes, ElevesEnRegle };

// Computes every set-up subject of the class for the sequence, inserting the missing rows, in a
// transaction of its own (Mode 1: the class had no row yet; 0: it had), from the marks under the
// lock of the set-ups (VerrouillerConfigurationsClasses, exclusive), taken before anything is read:
// a save of marks, the addition or the deletion of an assignment, the cancellation of a marks entry
// of the class in the sequence waits for it, or it for them, and it stores the sequence marks of
// the assignments and marks committed when it ends (a deletion that waited for it then finds the
// sequence marks computed and is refused, in French). Under that lock and the students', before
// anything is written, the marks Exigees names must all be entered, as they are then
// (RefusNotesNonSaisies): else the computation is refused with that text and writes nothing. On
// failure rolls back, shows the error (MessageErreurCalcul + the error; a refusal by its own text,
// as a warning) and returns false. Progression (when given) is told after each subject;
// NombreEleves (when given) receives the number of students computed.
bool CalculNotesSequentiellesClasse(const QString& Sequence, const QString& CodeClasse, int Mode,
                                    const TProgressionCalcul& Progression = {}, int* NombreEleves = nullptr,
                                    TNotesExigees Exigees = TNotesExigees::Aucune);
// The same for several classes at once (a level, the school), in one transaction; NombreEleves
// receives the number of students of all the classes.
bool CalculNotesSequentiellesClasses(const QString& Sequence, const QStringList& CodesClasses,
                                     const TProgressionCalcul& Progression = {}, int* NombreEleves = nullptr);
// Rows of a student who joined the class after its sequence marks were computed: one row per
// subject in which he has marks, valide copied from the class. Runs in the caller's transaction,
// the class's set-ups of the sequence locked as for CalculNotesSequentiellesEleve.
void InsertNotesSequentiellesNouvelEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule);
// True when every attending student (in good standing only, when asked) has his marks in every
// subject of the class for the sequence; appends one line per gap to Messages.
bool ToutesLesNotesSontSaisies(const QString& Sequence, const QString& CodeClasse, QStringList* Messages,
                               bool ElevesEnRegleUniquement);
// Why the sequence marks of the class may not be computed yet: "Veuillez saisir toutes les notes
// dans cette classe pour cette séquence" and the lines of ToutesLesNotesSontSaisies, one a line;
// empty when every mark is entered, and for the make-up session "7", which is computed whatever
// is missing.
QString RefusNotesNonSaisies(const QString& Sequence, const QString& CodeClasse, bool ElevesEnRegleUniquement);

// ---------------------------------------------------------------------------------------------
// Term marks (UniteFonctionReport_term.cpp)
//
// Every form of the term marks has the columns seq1, seq2, note1, note2, dispense1, dispense2,
// dispense, coefficient, groupe, note, valide, matiere, classe, eleve, trimestre; note and valide
// follow REPORT_TERM_MARK_COMPUTE_METHOD ("MOY_SEQU" default, "MOY_EVAL", or any other value the
// year lists for the key for the weighted mean of the assignment marks).

// The name of the term view of a user on the data module's connection: "notes_trimestrielles_",
// the start of the login made safe for a name, 8 digits of a digest of the whole login (two
// logins the making safe would merge keep two views), and the connection's own random name
// (TSQLConnection::Jeton), which no other connection of the cluster holds and a link opened again
// keeps. Readers select from this name.
QString NomVueNotesTrimestrielles(const QString& Suffixe);
// (Re)creates the term view of the term index ("0", "1", "2") in the year's database, filtered by
// the class, subject and teacher that are not empty. Refused while a transaction is open.
void CreateViewNotesTrimestrielles(const QString& Annee, const QString& Trimestre, const QString& CodeClasse,
                                   const QString& CodeMatiere, const QString& MatEnseignant, const QString& Suffixe);
void DropViewNotesTrimestrielles(const QString& Suffixe, const QString& Annee = QString());
// The statement behind the term view (also read directly, inside transactions, by the averages).
// Matricule restricts it to one student when not empty. Raises "Trimestre non défini." for a
// wrong index.
QString SelectNotesTrimestrielles(const QString& Annee, const QString& Trimestre, const QString& CodeClasse,
                                  const QString& CodeMatiere, const QString& MatEnseignant,
                                  const QString& Matricule = QString());
// A condition (a one-row subquery) true when SelectNotesTrimestrielles of the term index gives at
// least one row for the student whose matricule is the SQL expression Eleve (read without building
// the term marks), the term-mark method being Methode (MethodeNoteTrimestrielle).
QString ExistentNotesTrimestrielles(const QString& Annee, const QString& Trimestre, const QString& Methode, const QString& Eleve);
// The same, by the term-mark method given (MethodeNoteTrimestrielle) rather than read.
QString SelectNotesTrimestriellesSelon(const QString& Methode, const QString& Annee, const QString& Trimestre,
                                       const QString& CodeClasse, const QString& CodeMatiere, const QString& MatEnseignant,
                                       const QString& Matricule = QString());
// The term-mark method of the year (default "MOY_SEQU"), one of those the year lists for the key,
// read without its surrounding blanks; any other value raises (ReglesParametres.h: LireParametreRegle).
QString MethodeNoteTrimestrielle(const QString& Annee);

// The per-teacher term table of the login, a temporary table of this connection.
QString NomTableNotesTrimEnseignant(const QString& Login);
void CreateTableNotesTrimEnseignant(int Trimestre, const QString& MatEnseignant);

bool MoyenneAnnuelleEstCalculee(const QString& CodeClasse);
bool BeneficieDerogation(const QString& Matricule, const QString& TypeDerogation, const QString& Session);

// ---------------------------------------------------------------------------------------------
// Averages and ranking (UniteFonctionReport_averages.cpp)

// The minimum number of ranked sequences (REPORT_MIN_SESSION_TO_BE_CLASSIFIED, "4" when absent),
// read without its surrounding blanks; a value its rule refuses (a whole number from 1 to the year's sequences) raises.
int NbMinSessions(const QString& annee);
// The term (REPORT_TERM_AVERAGE_COMPUTE_METHOD) or annual average method of the login's year, read
// without its surrounding blanks (METHODE_MOYENNE_PAR_PERIODE for a year before 2019/2020, or when
// the year holds no row of the key); a method the key does not offer raises, as NbMinSessions.
void GetMethodeCalculMoyenne(const QString& Annee, const QString& NomParametre, QString& Methode);
// The sequences whose marks an average of the period rests on: the sequence, the term's two, or
// the six of the year.
QStringList SequencesDeLaPeriode(int TypeMoyenne, int Periode);

// The term or annual average method the year Annee holds (METHODE_MOYENNE_PAR_PERIODE when it holds
// no row of the key), read without its surrounding blanks; one the key does not offer raises.
QString LireMethodeMoyenne(const QString& Annee, const QString& NomParametre);
// Computes and stores one student's average for a period (TypeMoyenne 0 sequence, 1 term, 2
// year). False, with the reason in Message and nothing written, when its inputs are missing. The
// caller has locked the student; where marks of his classmates may be saved meanwhile on another
// workstation (not the refresh after a save of his own marks, which follows each such save), the
// class's set-ups of the period's sequences first (VerrouillerConfigurationsClasses, shared).
bool CalculMoyenneEleve(const QString& Annee, const QString& CodeClasse, const QString& Matricule,
                        const QString& Methode, int TypeMoyenne, int Periode, int NbMinSessions,
                        double MinCoefficient, QString& Message);
// Every attending student of the class; false with one line per failing student in Message. It
// reads its inputs under the locks of the writes that change them: the class's set-ups of the
// period's sequences in share mode (VerrouillerConfigurationsClasses), then its students, then, for
// an average of stored averages (a term's or the year's), those rows in share mode.
// Progression (when given) is told after each student; NombreEleves (when given) receives the
// number of students of the run.
bool CalculMoyenneAllStudentsInClasse(const QString& Annee, int TypeMoyenne, int Periode, const QString& CodeClasse,
                                      bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression = {},
                                      int* NombreEleves = nullptr);
// The same for the students of several classes at once (a level, the school): one read and one
// write for all of them; each student is computed with his own class's minimum coefficient.
bool CalculMoyenneAllStudentsInClasses(const QString& Annee, int TypeMoyenne, int Periode, const QStringList& CodesClasses,
                                       bool EnRegleUniquement, QString& Message, const TProgressionCalcul& Progression = {},
                                       int* NombreEleves = nullptr);
// After marks of a sequence changed: recomputes the averages of the sequence, its term and the
// year that the class already has. Matricule empty: the whole class.
void UpdateMoyenneStudentsInClass(const QString& Annee, const QString& CodeClasse, const QString& Matricule,
                                  const QString& Sequence, bool EnRegleUniquement);
// min_coefficient of the class (0 when NULL or no class).
double MinCoefficientClasse(const QString& CodeClasse);

// ---------------------------------------------------------------------------------------------
// Derogation recomputation (UniteFonctionReport_derogation.cpp)

void RecalculMoyenneSequentielleDerogation(const QString& Sequence, const QString& CodeClasse,
                                           const QString& Matricule);
void RecalculMoyenneAnnuelleDerogation(const QString& Matricule);

// ---------------------------------------------------------------------------------------------
// Evaluation set-up across classes (UniteFonctionReport_evaluations.cpp)
//
// An evaluation is a titled, weighted assignment of one class, subject and sequence (rows of
// proportion_devoirs under a config_nb_devoir_seq set-up). Titles are compared without regard to
// case, by equality (a "_" or "%" in a title is an ordinary character), and weights in hundredths.
// These routines run in the caller's transaction and raise Exception with a French message.

// True when the set-up of the subject in the class for the sequence has at least one mark (a
// dispensed mark counts).
bool IsMarksType(const QString& CodeMatiere, const QString& CodeClasse, const QString& Sequence, const QString& Annee);
// Gives every subject of the class that has no mark in the sequence exactly the evaluation
// Intitule1 (Proportion1), and Intitule2 (Proportion2) when that title is not blank, replacing what
// it had; the subjects as the class teaches them under their guard rows (GarderMatieresClasse). ListeMatieres receives the names of the subjects set up, joined by ", ".
void ParamEvaluationParClasse(const QString& Annee, const QString& CodeClasse, const QString& Sequence,
                              const QString& Intitule1, const QString& Intitule2, double Proportion1, double Proportion2,
                              QString& ListeMatieres);
// The same for every class of a level, of a section, or of the school; Resultats maps each class
// code to the subjects set up in it.
void ParamEvaluationParNiveau(const QString& Annee, const QString& CodeNiveau, const QString& Sequence,
                              const QString& Intitule1, const QString& Intitule2, double Proportion1, double Proportion2,
                              QMap<QString, QString>& Resultats);
void ParamEvaluationParSection(int IdSection, const QString& Annee, const QString& Sequence, const QString& Intitule1,
                               const QString& Intitule2, double Proportion1, double Proportion2,
                               QMap<QString, QString>& Resultats);
void ParamEvaluationToutEtablissement(const QString& Annee, const QString& Sequence, const QString& Intitule1,
                                      const QString& Intitule2, double Proportion1, double Proportion2,
                                      QMap<QString, QString>& Resultats);
// Renames the evaluation AncienIntitule of the sequence in the classes to NouvelIntitule with the
// weight Proportion; its counted marks take that weight (dispensed marks keep 0). Refused, with the
// classes concerned and nothing changed, when a set-up would then not add up to 100 or would hold
// the new title twice, checked once the set-ups of the classes in the sequence are locked
// (VerrouillerConfigurationsClasses). Returns how many set-ups (a subject of a class) it changed.
int ModifierEvaluationParClasses(const QString& Annee, const QString& Sequence, const QString& AncienIntitule,
                                 const QString& NouvelIntitule, const QStringList& ListeClasses, double Proportion);
// Removes the evaluation Intitule of the sequence from the classes where it has no mark. In each
// set-up that lost it, the evaluations left are scaled to add up to 100 (one left: 100), their
// counted marks' weights with them, nb_devoirs follows, and a set-up left empty is deleted.
// Returns how many set-ups (a subject of a class) lost it; refused (ERefus, nothing written) when
// it would remove it from none: gone from these classes meanwhile, or marked wherever it is.
int SupprimerEvaluationParClasses(const QString& Annee, const QString& Sequence, const QString& Intitule,
                                  const QStringList& ListeClasses);
// The weight of the first evaluation of the year bearing the title, 0 when none does.
double GetProportionEvaluation(const QString& Annee, const QString& Intitule);
// The class codes of a scope, in code order: one class, a level's, a section's (IdSection -1 with
// no level: every class of the year).
QStringList ClassesDuPerimetre(const QString& Annee, const QString& CodeClasse, const QString& CodeNiveau, int IdSection);
// A sum of weights in hundredths, the unit in which weights are compared.
qint64 Centiemes(double Proportion);

// ---------------------------------------------------------------------------------------------
// End-of-year decisions (UniteFonctionReport_decisions.cpp)
//
// The decision of a student follows from his annual average (negative: none), his level's
// thresholds (a threshold left empty is no limit; an empty admission average counts as 10), his
// discipline record of the year, his age, whether he already repeated, the level's official exam
// and the derogations granted to him. Langue "EN" gives the English texts, any other value the
// French ones; Serie "###" names no next level ("Promu(e) en classe supérieure").

void CalculDecisionEleve(const QString& CodeClasse, const QString& Langue, const QString& Matricule, const QString& Serie,
                         double Moyenne, bool& Exclusion, QString& Motif, QString& Decision);
bool EstPromu(const QString& CodeClasse, const QString& Langue, const QString& Matricule, double Moyenne);
bool DoitRedoubler(const QString& CodeClasse, const QString& Langue, const QString& Matricule, double Moyenne);
bool EstExcluDefinitivement(const QString& Matricule);

// A student whose decision is wanted: his class and annual average.
struct TCandidatDecision {
    QString Matricule, Classe;
    double Moyenne = -1;
};
// A decision as CalculDecisionEleve gives it.
struct TDecisionAnnuelle {
    QString Decision, Motif;
    bool Exclusion = false;
};
// The decisions of many students at once, by matricule: each as CalculDecisionEleve gives it with
// his class's language and the suffix "###", the data read in a few statements whatever the number
// of students and of their classes. A class code that matches no class raises as CalculDecisionEleve.
QMap<QString, TDecisionAnnuelle> CalculDecisionsEleves(const QList<TCandidatDecision>& Candidats);
// EstPromu and DoitRedoubler on a decision already computed.
bool DecisionPromu(const TDecisionAnnuelle& Decision, double Moyenne);
bool DecisionRedouble(const TDecisionAnnuelle& Decision);
// What the decisions of a level stored.
struct TBilanDecisionsNiveau {
    QStringList Classes;       // the classes whose decisions were replaced, in code order
    int Decisions = 0;         // the decision rows stored in them
    QStringList SansDecision;  // the classes without annual averages, left untouched
};
// Stores the decisions of every class of the level (table decision), one transaction per class,
// a few statements per class; a class without annual averages is left untouched and named in the
// report. Each class's transaction reads its averages locking its students in share mode, then,
// under that lock, what the decisions rest on besides the averages (the class's thresholds, its
// row and its level's locked in share mode; each student's record, derogations and conduct): a
// write of a student's record, derogation, absence or sanction, or of the level's thresholds,
// under way on another workstation of the server, is waited for and its outcome decided on.
// Shows nothing: the caller shows MessageDecisionsNiveau.
TBilanDecisionsNiveau CalculDecisionsNiveau(const QString& CodeNiveau, const QString& Annee);
// The one message that ends the level's decisions: what was stored, then the classes left as they
// were and why.
QString MessageDecisionsNiveau(const QString& CodeNiveau, const TBilanDecisionsNiveau& Bilan);

// ---------------------------------------------------------------------------------------------
// Statistics and scholarship work tables (UniteFonctionReport_worktables.cpp)
//
// Temporary tables of the connection: private to the workstation that builds them, gone with its
// connection; the readers drop them after printing (DropTableDeTravail). Each routine runs its
// own transaction and raises "Une erreur est survenue. Opération annulée.\r\n" + the cause.

QString NomTableNotesAnnuellesTout();
QString NomTableBourseGenerale();      // "Bourse_Generale" + the login made safe for a name
QString NomTableNotesAn();             // "Notes_An" + login
QString NomTableBourseParMatiere();    // "Bourse_Par_Matiere" + login
QString NomTableLesPremiers();         // "Les_Premiers" + login
void DropTableDeTravail(const QString& Nom);

void CreateTableNotesAnnuellesTout(const QString& CodeMatiere);
// Each holds students still attending (eleve.exclu "0") only.
// The ranked annual averages at or above MoyenneMin whose decision excludes no one.
bool CreateTableBourseGenerale(double MoyenneMin);
// The NombreEleves best annual marks of the subject, decisions excluding no one.
bool CreateTableBourseParMatiere(const QString& CodeMatiere, int NombreEleves);
// The NombreEleves best ranked annual averages of the school, decisions excluding no one.
bool CreateTableLesPremiers(int NombreEleves);
