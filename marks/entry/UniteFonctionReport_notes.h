#pragma once
// The marks routines of the marks entry: the per-student weight correction, the count of a
// student's marks in a subject and sequence, the writer of the mark-change log and the list of the
// sequences set up for a class and subject.
//
// A student's sequence mark is his marks weighted by the weight stored with each mark, so the
// weights of one student's marks in a subject and sequence must add up to 100, or to 0 when he is
// dispensed from every assignment. Weights are compared in hundredths. Every routine here runs on
// the data module's connection inside the caller's transaction and writes no journal row.

#include <QComboBox>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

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

// The same for a list of students at once (a few statements, whatever their number). Returns, by
// matricule, the elements of the students whose weights must be shared by hand.
QMap<QString, QVector<TElement>> CorrigeProportionsClasse(const QStringList& Matricules, const QString& CodeMatiere,
                                                          const QString& Sequence, int NbDevoirs,
                                                          const QList<const TCDevoir*>& Devoirs);

// The workstation as the logs write it: the computer name + "-" + its IPv4 address (the name alone
// when it has none).
QString PosteDeTravail();

// Writes one row of the mark-change log (server time, workstation). Raises "Impossible d'effectuer
// cette opération, une erreur est survenue:\r\n" + the error's text on failure.
void EnregistrerModificationNote(int IdNote, const QString& Login, double AncienneNote, double NouvelleNote);

// Fills the list with the sequences set up for the class and subject, in order; first selected.
void LoadComboboxSequenceByClasseAndMatiere(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                            const QString& CodeMatiere);

// A mark as the grids show it: "00.00" with the workstation's decimal separator (-1 as -01.00).
QString FormatNote(double Valeur);
