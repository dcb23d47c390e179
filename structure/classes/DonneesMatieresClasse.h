#pragma once
// The subjects taught in a class, with their teacher, coefficient, report-card group and language,
// and the assignment set-up that marks entry needs (six sequences, one assignment each): the
// routines that check and write them without the forms, what the forms over them read (the
// subjects a class may take, the staff a subject may be given to, the class's list and head
// teacher), and the copy of a class's subjects to another class.

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QPair>
#include <QString>

#include <memory>

class TClientDataSet;

struct TSaisieMatiereClasse {
    QString CodeClasse;
    QString CodeMatiere;  // empty: no subject chosen
    QString Enseignant;   // staff matricule, empty: none chosen
    int Groupe = 0;
    double Coefficient = 0;
    int IdLangue = 0;     // 0: no language chosen
    // The subject, teacher and language as the dialog shows them, for a refusal that names one
    // deleted meanwhile (empty: its key).
    QString NomMatiere, NomEnseignant, NomLangue;
};

// The title of the one assignment of a new set-up.
inline const QString IntituleEvaluationSequentielle = QStringLiteral("Evaluation séquentielle");

// The first reason to refuse the entry, empty when none: subject, teacher, group 1 to 3,
// coefficient above 0, language.
QString RefusMatiereClasse(const TSaisieMatiereClasse& s);
// The refusals of RefusMatiereClasse that are those of the group and of the coefficient typed.
extern const QString MessageGroupeMatiereClasse;
extern const QString MessageCoefficientMatiereClasse;
// Within the caller's transaction: for each subject of the class named, the set-up of sequences
// 1 to 6 that it lacks, each with one assignment "Evaluation séquentielle" of weight 100.
void CreerConfigurationMatieres(const QString& CodeClasse, const QStringList& Matieres);
// Adds the subject to the class in one transaction: its row, its set-up and, for the students of
// the class who already have an average of a sequence 1 to 6, a zero mark of weight 0 on the new
// assignment and a sequence mark flagged dispensed and not counted. False (message shown) on an
// error, and then nothing of it remains. The entry's rules (RefusMatiereClasse) are checked again
// inside the write, and the class, the subject, the teacher and the language must still exist
// there, under the guards their deletions take: one deleted meanwhile is refused, naming it.
// Bilan, when given, tells how many students the zero marks were written for, and in which
// sequences.
struct TBilanMatiereClasse {
    int Eleves = 0;
    QStringList Sequences;
};
bool AjouterMatiereClasse(const TSaisieMatiereClasse& s, TBilanMatiereClasse* Bilan = nullptr);
// Changes the teacher, coefficient, group and language of the row Num, under the same checks as
// AjouterMatiereClasse; a row removed meanwhile is refused as such.
bool ModifierMatiereClasse(int Num, const TSaisieMatiereClasse& s);
// What the box after a save says: the subject, class, teacher, group, coefficient and language
// (Matiere "code -- label", Enseignant "matricule -- names", Langue its label, as the dialog shows
// them); for an addition (Ajout given) the set-up made and the students dispensed.
QString MessageMatiereClasse(const TSaisieMatiereClasse& s, const QString& Matiere, const QString& Enseignant, const QString& Langue,
                             const TBilanMatiereClasse* Ajout);
// True when a mark exists on an assignment of the subject in the class.
bool MatiereClasseANotes(const QString& CodeClasse, const QString& CodeMatiere);
// Why the subject cannot be taken out of the class (marks exist), empty when it can.
QString RefusRetraitMatiere(const QString& CodeClasse, const QString& CodeMatiere);
// Takes the subject (row Num) out of the class with its set-ups, assignments and competences, in
// one transaction, under the subject's guard row (GarderMatieresClasse); refused when a mark
// exists.
bool RetirerMatiereClasse(int Num, const QString& CodeClasse, const QString& CodeMatiere);

// Why the copy cannot be made, empty when it can: both classes needed, and different.
QString RefusReconduction(const QString& Source, const QString& Destination);
// In one transaction: the subjects of Source that Destination lacks, their set-ups of sequences
// 1 to 6 with one assignment each, and the journal row. False (message shown) on an error. Both
// classes, and the subjects, teachers and languages the copied rows name, must exist inside the
// write (under the guards their deletions take): a copy that would name one gone is refused. The
// refusals of RefusReconduction hold there too.
// Copiees, when given, receives the codes of the subjects copied.
bool ReconduireParametrage(const QString& Source, const QString& Destination, QStringList* Copiees = nullptr);
// What the box after the copy says: the subjects copied from Source to Destination (none: that
// Destination already takes them all).
QString MessageReconductionParametrage(const QString& Source, const QString& Destination, const QStringList& Copiees);

// The subjects (code, label) the class does not take yet, by label then code; or, when Matiere is
// given, only that subject.
QList<QPair<QString, QString>> LireMatieresProposees(const QString& CodeClasse, const QString& Matiere = QString());

// The staff a subject may be given to.
struct TFiltreEnseignantsMatiere {
    QString Texte;               // empty: anyone
    bool ParMatricule = false;   // the text is (the start of) a matricule, else part of a name
    int NumDepartement = -1;     // 0 or less: every department
    QString Tri = QStringLiteral("noms");  // a field of the list: "mat" or "noms"
    QString Sens;                // "desc", else ascending
};
// The staff members (mat, noms "civilite nom pnom") the filter keeps, once each: by matricule,
// a text of 5 characters or more is a whole matricule, a shorter one a part of it; by name, a part
// of the name. Sorted by the field asked, then matricule.
std::unique_ptr<TClientDataSet> LireEnseignantsMatiere(const TFiltreEnseignantsMatiere& Filtre);

// The class's head teacher and the least coefficient dispensed that leaves a student unranked.
struct TTitulaireClasse {
    QVariant MinCoefficient;  // null: not set
    QString Matricule, Nom, Prenom;
};
TTitulaireClasse LireTitulaireClasse(const QString& CodeClasse);

// Every subject of the class, by subject: num_classe_matiere, groupe, coefficient, classe, matiere
// ("code -- label"), codeMatiere, enseignant ("mat -- civility name first name", empty when the
// teacher is not in the staff), mat (null then), id_langue. The form counts the rows it shows.
std::unique_ptr<TClientDataSet> LireMatieresEnseigneesClasse(const QString& CodeClasse);

// True when at least one subject is recorded.
bool ExisteMatiereEnregistree();
