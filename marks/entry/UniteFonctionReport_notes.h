#pragma once
// The marks routines of the marks entry: the per-student weight correction, the count of a
// student's marks in a subject and sequence, the writer of the mark-change log and the list of the
// sequences set up for a class and subject.
//
// A student's sequence mark is his marks weighted by the weight stored with each mark, so the
// weights of one student's marks in a subject and sequence must add up to 100, or to 0 when he is
// dispensed from every assignment. Weights are compared in hundredths. Every routine here runs on
// the data module's connection inside the caller's transaction and writes no journal row.

#include "EcritureEnTransaction.h"
#include "Exceptions.h"

#include <QComboBox>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class TCDevoir;

// One mark of one student in the weight correction.
class TElement {
public:
    TElement() = default;
    TElement(int IdProportion, int IdNote, double Note, double Proportion, bool Modifiable)
        : IdProportion(IdProportion), IdNote(IdNote), Note(Note), Proportion(Proportion), Modifiable(Modifiable) {}

    int GetIdProportion() const { return IdProportion; }
    int GetIdNote() const { return IdNote; }
    double GetNote() const { return Note; }
    double GetProportion() const { return Proportion; }
    bool IsModifiable() const { return Modifiable; }
    void SetIdProportion(int v) { IdProportion = v; }
    void SetIdNote(int v) { IdNote = v; }
    void SetNote(double v) { Note = v; }
    void SetProportion(double v) { Proportion = v; }
    void SetModifiable(bool v) { Modifiable = v; }

private:
    int IdProportion = 0;
    int IdNote = 0;
    double Note = 0;
    double Proportion = 0;
    bool Modifiable = true;
};

// What the correction does for one student, decided from his marks (elements in the order read)
// and the number of assignments of the subject in the sequence.
struct TDecisionProportions {
    enum Genre {
        Rien,         // the weights are left as they are
        Cent,         // the one mark still counted (IdNote) gets weight 100
        Configurees,  // every mark gets the weight of its assignment
        Manuelle      // two marks still counted with a wrong sum: the user shares the weights
    };
    Genre genre = Rien;
    int IdNote = 0;
};
TDecisionProportions DecisionProportions(const QVector<TElement>& Elements, int NbDevoirs);

// The number of marks of the student in the subject and sequence.
int GetNombreDevoirsSaisis(const QString& Matricule, const QString& CodeMatiere, const QString& Sequence);
// The number of marks stored for an assignment (proportion_devoirs id).
int NombreNotesDuDevoir(int IdProportion);


// Loads the student's marks of the subject and sequence into Elements (grown to NbDevoirs blank
// elements at least), repairs the weights that need no choice, and answers true when the user must
// share them by hand. Devoirs: the assignments of the class, subject and sequence in list order.
// Errors are raised as "Une erreur est survenue. Opération annulée.\r\n" + their text.
bool CorrigeProportionsEleve(const QString& Matricule, const QString& CodeMatiere, const QString& Sequence,
                             QVector<TElement>& Elements, int NbDevoirs, const QList<const TCDevoir*>& Devoirs);

// The marks of students in a subject and sequence, by matricule as stored, each student's in a
// stable order (assignment, then mark): what the correction decides from.
using TNotesEleves = QMap<QString, QVector<TElement>>;
// Reads them in one statement, whatever their number (none for no student).
TNotesEleves LireNotesEleves(const QStringList& Matricules, const QString& CodeMatiere, const QString& Sequence);

// The same for a list of students at once (a few statements, whatever their number). Returns, by
// matricule, the elements of the students whose weights must be shared by hand.
QMap<QString, QVector<TElement>> CorrigeProportionsClasse(const QStringList& Matricules, const QString& CodeMatiere,
                                                          const QString& Sequence, int NbDevoirs,
                                                          const QList<const TCDevoir*>& Devoirs);
// The same from their marks as the caller read them (LireNotesEleves) under its locks, after its
// writes: nothing read again.
QMap<QString, QVector<TElement>> CorrigeProportionsClasse(const TNotesEleves& Lus, int NbDevoirs, const QList<const TCDevoir*>& Devoirs);

// ---------------------------------------------------------------------------------------------
// The weights shared by hand, asked before the save that needs them.
//
// A save whose weight correction needs the user's choice (a student dispensed from one of three
// assignments whose two other weights do not add up to 100) asks it before its transaction, so that
// no row stays locked while the user answers: from the marks stored now and the changes the save
// will make, PrevoirPartage foresees who will need a share, and the correction grid takes the
// answer. Inside the transaction, under the locks of the save and after its writes, AppliquerPartage
// finds who needs a share from the marks as they then are and writes the answer only when the
// assignments of the subject still have the weights the question showed and the students are those
// asked about, with the same marks: otherwise it raises TPartagePerime, which says what changed,
// and the save rolls back.

// The assignments of a class's subject in a sequence, as read at one moment, by id.
struct TDevoirConfigure {
    int Id = 0;
    QString Intitule;
    double Proportion = 0;
};
// Verrouiller: read in share mode, inside the caller's transaction, once the set-up is locked.
QList<TDevoirConfigure> LireDevoirsConfiguration(const QString& Classe, const QString& Matiere, const QString& Sequence,
                                                 bool Verrouiller = false);

// A change a save makes to a student's mark of an assignment: the mark takes this weight (0 when
// the student is dispensed), or is inserted with it when he has none.
struct TChangementNote {
    QString Matricule;
    int IdProportion = 0;
    double Poids = 0;
};

// The marks of the students in the subject and sequence as a save will leave them: those stored
// now (read without a lock) with the changes made, by upper-case matricule, by assignment. A mark
// the save inserts has IdNote -1.
QMap<QString, QVector<TElement>> NotesApres(const QStringList& Matricules, const QString& CodeMatiere, const QString& Sequence,
                                            const QList<TChangementNote>& Changements);

// One student whose weights the user shares by hand, with his marks as the question showed them.
struct TElevePartage {
    QString Matricule;
    QString Nom;
    QVector<TElement> Elements;
};

// A question of the weight correction and its answer.
struct TPartageProportions {
    QString Classe, Matiere, Sequence;
    QList<TDevoirConfigure> Devoirs;  // the assignments as the question read them
    QList<TElevePartage> Eleves;      // the students asked about, in the order given
    // The answer: by upper-case matricule, the weight of each of his counted marks, by assignment.
    QMap<QString, QMap<int, double>> Poids;
    bool Vide() const { return Eleves.isEmpty(); }
};

// Asks the question (the correction grid): true once the user gave the weights (Poids), false
// when he closed it without saving them.
using TDemandePartage = std::function<bool(TPartageProportions& Partage)>;

// The question, before the save and outside any transaction: of Eleves (matricule, name, in
// order), those whose marks in Notes (NotesApres) leave three weights to share by hand. The
// assignments of the subject are read with it.
TPartageProportions PrevoirPartage(const QString& Classe, const QString& CodeMatiere, const QString& Sequence,
                                   const QList<QPair<QString, QString>>& Eleves, const QMap<QString, QVector<TElement>>& Notes);

// The answer no longer fits: a student asked about (or not asked about) has other marks or weights
// now, or the assignments of the subject changed, since the question was read. Nothing is written;
// the message says what changed.
class TPartagePerime : public EEcritureAbandonnee {
public:
    using EEcritureAbandonnee::EEcritureAbandonnee;
};

// Inside the save's transaction, once its marks are written: the correction of three assignments
// for Matricules (the weights that need no choice repaired, as CorrigeProportionsClasse), then the
// answer of Partage written for the students who need a share. Raises TPartagePerime, nothing of
// the answer written, when the assignments of the subject (locked here) or the students who need a
// share are not as Partage asked about them. Without Partage (nobody may be asked), false when a
// student needs a share, nothing written for him.
bool AppliquerPartage(const QString& Classe, const QString& CodeMatiere, const QString& Sequence, const QStringList& Matricules,
                      const QList<const TCDevoir*>& Devoirs, const TPartageProportions* Partage);
// The same from the marks of those students as the caller read them (LireNotesEleves) under the
// save's locks, after its writes: nothing read again.
bool AppliquerPartage(const QString& Classe, const QString& CodeMatiere, const QString& Sequence, const TNotesEleves& Lus,
                      const QList<const TCDevoir*>& Devoirs, const TPartageProportions* Partage);

// The answer as the box that ends the save tells it: a title line naming the subject and sequence,
// then one line per student asked about (" --> matricule - name : « title » dispensé, « title »
// 40 %, ...", a screenful of them, then how many more). Empty when nobody was asked about.
QString PoidsDonnes(const TPartageProportions& Partage);

// Raises TPartagePerime when the assignments of the subject, read and locked now, are no longer
// those read before (their number, ids and weights).
void VerifierDevoirsInchanges(const QString& Classe, const QString& CodeMatiere, const QString& Sequence,
                              const QList<TDevoirConfigure>& Lus);

// The correction of every student who has a dispensed mark (weight 0) in one of the set-ups (ids of
// config_nb_devoir_seq), in a few statements whatever their number, each set-up with its own count
// of assignments: what a central change of those set-ups left to repair. The students whose
// weights must be shared by hand keep theirs.
void CorrigeProportionsConfigurations(const QStringList& IdConfigs);

// The workstation as the logs write it: the computer name + "-" + its IPv4 address (the name alone
// when it has none).
QString PosteDeTravail();

// Writes one row of the mark-change log (server time, workstation). Raises "Impossible d'effectuer
// cette opération, une erreur est survenue:\r\n" + the error's text on failure.
void EnregistrerModificationNote(int IdNote, const QString& Login, double AncienneNote, double NouvelleNote);

// The rows of the mark-change log one save writes: gathered while its marks are written, then
// written together, in one statement whatever their number, inside the save's transaction, with
// the author, the server's time and the workstation read once for them all.
class TJournalModificationsNotes {
public:
    void Ajouter(int IdNote, double AncienneNote, double NouvelleNote);
    bool Vide() const { return lignes_.isEmpty(); }
    // Writes the rows gathered (none: nothing is read or sent), in the order they were gathered,
    // then forgets them. Raises as EnregistrerModificationNote.
    void Ecrire(const QString& Login);

private:
    struct TLigne {
        int IdNote;
        double Ancienne, Nouvelle;
    };
    QList<TLigne> lignes_;
};

// Fills the list with the sequences set up for the class and subject, in order; first selected.
void LoadComboboxSequenceByClasseAndMatiere(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                            const QString& CodeMatiere);

// A mark as the grids show it: "00.00" with the workstation's decimal separator (-1 as -01.00),
// rounded as the printouts round (FormatMask).
QString FormatNote(double Valeur);

// ---------------------------------------------------------------------------------------------
// The save of a marks-entry grid (the marks of one assignment).

// One student's line of the grid.
struct TNoteGrille {
    QString Matricule;
    QString Nom;
    double Valeur = 0;    // the mark typed; below 0 the student is dispensed (stored -1, weight 0)
    int IdNote = 0;       // stored marks: the mark's row
    double Ancienne = 0;  // stored marks: the mark as the grid loaded it
    bool Journaliser = true;  // stored marks: a change writes its change-log row (not for a mark
                              // the same window inserted itself)
};

struct TSaisieNotesDevoir {
    int IdDevoir = 0;
    double Poids = 0;  // the assignment's weight, stored with every mark that counts
    QString Sequence, Classe, Matiere;
    bool Insertion = true;  // new marks (inserted) or stored marks (the changed ones updated)
    QList<TNoteGrille> Notes;
    QString Intitule;  // the assignment's title, as the refusal of an assignment removed meanwhile names it
    // Every assignment of the subject in the sequence as the save read them (TDevoirsLus), its
    // weights repair counting on them (empty: the assignment saved alone is compared, with Poids).
    QList<TDevoirConfigure> Devoirs;
};

// The assignments of the subject as a grid shows them (null entries skipped).
QList<TDevoirConfigure> DevoirsAffiches(const QList<const TCDevoir*>& Devoirs);

// The assignments of a class's subject in a sequence read when the user saves (no lock taken), held
// as the grids hold them: a save builds its weights, its question and its repair on these rather
// than on a list its window loaded earlier, then checks them again under the set-up's lock
// (RefuserDevoirsChanges).
class TDevoirsLus {
public:
    TDevoirsLus(const QString& Classe, const QString& Matiere, const QString& Sequence);
    const QList<TDevoirConfigure>& Lus() const { return lus_; }
    QList<const TCDevoir*> Liste() const;
    // The assignment of that id; null when the subject no longer has it.
    const TCDevoir* Devoir(int Id) const;

private:
    QList<TDevoirConfigure> lus_;
    QList<std::shared_ptr<const TCDevoir>> objets_;
};

// Inside the caller's transaction, once the subject's set-up is locked (VerrouillerMatiereSequence,
// the lock every change of its assignments takes): raises ERefus, with Suite, when the assignment
// IdDevoir is no longer one of the subject's (MessageDevoirRetire, naming it by Intitule), or when
// the assignments as they are now differ from Affiches (every assignment of the subject as the
// save read them: one added, removed, or of another weight, each named; Affiches empty: none
// compared). A save then writes nothing with weights, or a weights repair, read before the change.
void RefuserDevoirsChanges(const QString& Classe, const QString& Matiere, const QString& Sequence, int IdDevoir,
                           const QString& Intitule, const QList<TDevoirConfigure>& Affiches, const QString& Suite);

// Inside the caller's transaction, once the set-ups of the class's subjects are locked
// (VerrouillerMatiereSequence): when the login is a teacher, raises ERefus when one of the subjects
// (codes) is no longer his in the class as his window's picker reads it (classe_matiere.enseignant
// = his staff matricule, his login; with Titulaire, as the marks consultation reads it: every
// subject of the class he heads, classe.prof_titulaire): given to another teacher, or taken out of
// the class, on this workstation or another since his window listed it. "La matière « X » de la
// classe « Y » ne vous est plus confiée : ..." one line per such subject, then Suite. Nothing is
// read for another login.
void RefuserMatieresNonConfiees(const QString& Classe, const QStringList& Matieres,
                                const QString& Suite = QStringLiteral("Rien n'a été enregistré."), bool Titulaire = false);

// The refusal of marks for an assignment removed meanwhile (on this workstation or another), naming
// it by its title ("Cette évaluation" when none is given), then Suite.
QString MessageDevoirRetire(const QString& Intitule, const QString& Suite = QStringLiteral("Aucune note n'a été enregistrée."));

// Another workstation saved marks of the grid's students since the grid loaded them: a refusal
// (Exceptions.h), its text shown alone.
class TConflitNotes : public ERefus {
public:
    TConflitNotes(const QString& Message, const QStringList& Matricules) : ERefus(Message), Matricules(Matricules) {}
    QStringList Matricules;
};

// Students of the grid who are no longer in its class: another workstation moved them to another
// class (or deleted them) since the grid loaded them.
class TElevesHorsClasse : public TConflitNotes {
public:
    using TConflitNotes::TConflitNotes;
};

// What a grid's save says after the students who left the class: nothing written, the grid
// reloaded without them.
extern const QString SuiteElevesHorsClasse;

// Inside the caller's transaction, before any mark is locked: locks the rows of the students
// (table eleve) until its end, so that a class transfer waits for the save (a transfer moves the
// student, then his marks), and raises TElevesHorsClasse when some of them are no longer in the
// class: "Les élèves suivants ne sont plus dans la classe <Classe> ..." with one line per student
// who changed class (matricule - names as recorded), then "Les élèves suivants ont été supprimés
// ..." with one line per matricule that no student has to the letter any more (the same rule as
// VerifierElevesEnregistres: deleted, or only a differently spelt one is recorded), named by Noms
// (the names the grid shows, by matricule), then Suite (SuiteSupprimes, when given, if all of them
// were deleted).
void VerifierElevesDeLaClasse(const QString& Classe, const QStringList& Matricules, const QString& Suite = SuiteElevesHorsClasse,
                              const QMap<QString, QString>& Noms = {}, const QString& SuiteSupprimes = QString());

// Saves the marks of a grid inside the caller's transaction, then the subject's sequence marks.
// The subject's marks of the class in the sequence are locked first (VerrouillerMatiereSequence),
// so that two workstations saving them run one after the other and each computes the sequence
// marks from the marks the other committed. A teacher's save is refused, under that lock, when the
// subject is no longer his (RefuserMatieresNonConfiees). An assignment removed meanwhile takes no
// mark, and marks are not stored with a weight changed meanwhile: ERefus (RefuserDevoirsChanges, S.Devoirs, or
// S.Poids when none are given). A mark above 20 (or not a number) is refused (ERefus), nothing
// written. The students written must still be in the class (VerifierElevesDeLaClasse), else
// TElevesHorsClasse. New marks: a student who got a mark for the assignment elsewhere since the
// grid loaded (a clash of two first entries included); stored marks: a changed mark that was
// changed or deleted elsewhere meanwhile (the deleted ones told apart). Either raises TConflitNotes
// naming the students, before anything is written. The marks are written in one statement
// whatever their number; each stored mark changed gets its change-log row (unless its Journaliser
// is false), gathered in Journal when given (the caller writes it once for its whole save), else
// written by this save in one statement.
// Correction (when given) runs between the writes and the recomputation: the weight correction,
// which raises to stop the save (it asks nothing: the question, if any, was asked before the
// transaction). Returns the number of marks written (inserted, or stored marks changed).
int EnregistrerNotesDevoir(const TSaisieNotesDevoir& S, const std::function<void()>& Correction = {},
                           TJournalModificationsNotes* Journal = nullptr);

// The weight correction of a marks-entry grid's save (NombreDeDevoirs assignments, Devoirs in list
// order), for each student of the grid who has a mark for every assignment once the save is done.
// PrevoirPartageSaisie foresees, before the save, the question of three assignments (the grid's
// students in grid order); CorrigerProportionsSaisie, the Correction of EnregistrerNotesDevoir,
// repairs the weights of two assignments or writes the answer of three (AppliquerPartage), from
// the marks of the grid's students read once, under the save's locks and after its writes.
TPartageProportions PrevoirPartageSaisie(const TSaisieNotesDevoir& S, int NombreDeDevoirs);
void CorrigerProportionsSaisie(const TSaisieNotesDevoir& S, int NombreDeDevoirs, const QList<const TCDevoir*>& Devoirs,
                               const TPartageProportions& Partage);
// The same for new marks and stored marks of one assignment at once (an import from a workbook):
// one lock, the inserts (Nouvelles), the updates (Modifiees), the correction, one recomputation.
void EnregistrerNotesDevoir(const TSaisieNotesDevoir& Nouvelles, const TSaisieNotesDevoir& Modifiees,
                            const std::function<void()>& Correction);
