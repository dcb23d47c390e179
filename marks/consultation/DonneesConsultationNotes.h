#pragma once
// What the marks consultation reads and writes: the sequences set up for a class, the marks of one
// assignment beside the students who have none yet, the explanation of a student's sequence mark,
// the dispensation of chosen students or of the whole class from an assignment, and the refresh of
// the averages after marks were modified.
//
// Each write runs in a transaction of its own (ExecuterEnTransaction) and raises its error after
// the rollback; the caller reports it. A dispensation recomputes the subject's sequence marks of
// the class in its transaction; only the dispensation of the whole class writes a journal row.

#include <QList>
#include <QString>
#include <QStringList>

#include "DonneesProportions.h"
#include "UniteFonctionReport_notes.h"

#include <functional>

class TCDevoir;

// The assignment the consultation shows.
struct TDevoirConsulte {
    QString Classe;
    QString Matiere;
    QString LibelleMatiere;
    QString Sequence;
    const TCDevoir* Devoir = nullptr;  // the selected assignment
    QList<const TCDevoir*> Devoirs;    // every assignment of the subject in the sequence, in list order
};

// The search and sort of the grid.
struct TFiltreConsultation {
    bool ParMatricule = false;  // search by matricule, else by name
    QString Recherche;
    int Dispense = 0;           // 0 every student, 1 dispensed marks only, 2 marks that are not dispensed
    QString Trich;              // "noms", "mat", anything else: the mark
    QString Trisens;            // "ASC"/"asc" or "DESC"/"desc"
};

// One student of the grid: a stored mark, or none (Note -1, not dispensed).
struct TLigneConsultation {
    QString Matricule;
    QString Noms;
    double Note = -1;
    double Proportion = 0;  // the mark's weight, or the assignment's when there is no mark
    bool Dispense = false;  // a stored mark of weight 0
};

// One assignment of the subject as it counts for one student.
struct TLigneExplication {
    QString Intitule;
    double Note = -1;
    double Proportion = 0;
    bool Saisie = false;  // the student has a mark row for it
};

// The sequences of the class that have at least one assignment, in order.
QStringList SequencesConfigurees(const QString& CodeClasse);

// The students of the class with their mark of the assignment (those who have one first, by the
// filter), then those without a mark; excluded students and students not in good standing are
// listed like the others. Letters typed in the search match themselves ("%" and "_" included).
QList<TLigneConsultation> LireNotesDevoir(const TDevoirConsulte& Devoir, const TFiltreConsultation& Filtre);

// Every assignment of the subject in the sequence with the student's mark.
QList<TLigneExplication> LireExplication(const TDevoirConsulte& Devoir, const QString& Matricule);
// The memo's lines: one per assignment, then the sequence mark they give (the counted marks
// weighted by their weights), "--" while an assignment has no mark or when none counts.
QStringList TexteExplication(const QList<TLigneExplication>& Lignes);

// The re-weighting of the two other assignments (the adjustment dialog), asked before the
// transaction: false when not given, else the two weights.
using TAjustementDevoirs = TDemandeAjustement;

// Dispenses the students from the assignment: their mark keeps its value and takes weight 0 (a
// student without a mark is not changed), their weights are repaired, then the subject's sequence
// marks. The weights of three assignments that need a choice are asked first (Correction, before
// the transaction; without it nobody may be asked, and such a dispensation is not made): false,
// with nothing written, when they were not given. Raises TElevesHorsClasse, with nothing written,
// when one of them is no longer in the class, ERefus when the assignment was removed or the
// assignments of the subject changed (RefuserDevoirsChanges), and TPartagePerime when the marks or
// assignments the question showed changed meanwhile.
// Bilan, when given, names (" --> matricule - names", by name) the students dispensed and those
// left as they were for want of a mark.
struct TBilanDispense {
    QStringList Dispenses;
    QStringList SansNote;
    // A dispensation of the whole class: SansNote then names the students not in good standing who
    // had no mark, and Repondere the other assignments whose marks were re-weighted (with the new
    // weights the user gave them, in Poids, when there were two).
    bool ToutLeMonde = false;
    QStringList Repondere;
    QList<double> Poids;
    // Some student dispensed had his sequence mark of the subject, recomputed by the dispensation
    // (the marks of the sequence not computed yet, none was).
    bool NotesSequentielles = false;
};
// Noms: the names the grid shows, by matricule (they name a student deleted meanwhile).
bool DispenserEleves(const TDevoirConsulte& Devoir, const QStringList& Matricules, const TDemandePartage& Correction,
                     TBilanDispense* Bilan = nullptr, const QMap<QString, QString>& Noms = {});
// The message that ends a dispensation: who (how many, then a screenful of names), for which
// assignment of which subject, sequence and class, which assignments were re-weighted, that their
// sequence marks were recomputed (only when they had some), and who could not be dispensed.
QString MessageDispense(const TDevoirConsulte& Devoir, const TBilanDispense& Bilan);

// Dispenses every student of the class (in good standing only, when asked) from the assignment:
// students without a mark get one of -1, every mark becomes -1 with weight 0, the other assignments
// are re-weighted, a journal row is written and the subject's sequence marks recomputed. With three
// assignments, the new weights of the two others are asked first (Ajustement, before the
// transaction): false, with nothing written, when they were not given; ERefus, nothing written (no
// journal row), when the assignment was removed or the assignments of the subject changed meanwhile
// (RefuserDevoirsChanges; TPartagePerime when they changed while the weights were asked). Bilan,
// when given, names the students dispensed, those of the class left without a mark (not in good
// standing) and the assignments re-weighted.
bool DispenserToutLeMonde(const TDevoirConsulte& Devoir, bool EnRegleUniquement, const TAjustementDevoirs& Ajustement,
                          TBilanDispense* Bilan = nullptr);

// After a modification of marks of the sequence: the averages the class already has for the
// sequence, its term and the year, recomputed for the whole class.
void MettreAJourMoyennesClasse(const QString& CodeClasse, const QString& Sequence);
