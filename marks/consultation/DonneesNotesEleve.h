#pragma once
// What the marks of one student read and write: the attending students of a class, the evaluation
// titles of a class in a sequence, the student's marks of one title in every subject of his class,
// and their save.
//
// The save writes, in one transaction, only the marks the user typed: a changed stored mark is
// updated (with a row of the mark-change log when it was stored before the grid opened), a typed
// mark of a subject without one is inserted; a subject left untouched is not written. Each subject
// written goes through the marks entry's save of an assignment (EnregistrerNotesDevoir): its
// weights are repaired as after a marks entry, and its sequence marks recomputed for the class.
// No journal row.

#include <QList>
#include <QString>
#include <QStringList>

#include "UniteFonctionReport_notes.h"

#include <functional>

class TCDevoir;

struct TFiltreEleves {
    QString Classe;
    bool EnRegleUniquement = false;
    bool ParMatricule = false;  // search by matricule, else by name
    QString Recherche;
    QString Trich;              // "mat", "nom", "pnom"; anything else: no order
    QString Trisens;            // "asc" or "desc"
};

struct TEleveNotes {
    QString Matricule, Nom, Prenom, Classe;
};

// One subject of the class that has the evaluation title in the sequence.
struct TLigneNoteEleve {
    QString Matiere;
    QString Libelle;
    int IdDevoir = 0;           // the assignment bearing the title
    double Note = 0;            // the stored mark (0 when none)
    double Proportion = 0;      // its weight (0 when dispensed or none)
    bool Saisie = false;        // a mark was stored
    int IdNote = 0;
    double PoidsDevoir = 0;     // the assignment's weight
};

// A mark to write.
struct TNoteEleveAEcrire {
    int IdDevoir = 0;
    QString Matiere;
    bool Inserer = false;       // no mark stored: insert; otherwise update the stored one
    double Valeur = 0;          // below 0: dispensed (-1, weight 0)
    double Ancienne = 0;        // the mark as the grid shows it stored (-1 when dispensed)
    bool Journaliser = false;   // a row of the mark-change log
    double PoidsDevoir = 0;     // the assignment's weight as the grid read it (the save stores it as it is then)
    QString Libelle;            // the subject's label, as a refusal names it
};

struct TEnregistrementEleve {
    QString Matricule, Classe, Sequence;
    QList<TNoteEleveAEcrire> Notes;
    QString Nom;  // as the weight-correction grid shows him
};

// The students of the class who are not excluded (in good standing only, when asked). A name of 40
// characters or more, a matricule of more than 5, is compared whole; a shorter one as a prefix.
QList<TEleveNotes> LireElevesClasse(const TFiltreEleves& Filtre);
// The evaluation titles of the class in the sequence, in order.
QStringList TitresEvaluation(const QString& CodeClasse, const QString& Sequence);
// True when a subject of the class has an assignment of that title in the sequence.
bool EvaluationExiste(const QString& CodeClasse, const QString& Sequence, const QString& Titre);
// One line per subject of the class having the title in the sequence, by subject label.
QList<TLigneNoteEleve> LireNotesEleve(const QString& CodeClasse, const QString& Sequence, const QString& Titre,
                                      const QString& Matricule);

// Writes the marks in one transaction. The manual share of the weights of each subject with three
// assignments that needs one is asked first, before the transaction (Correction, the
// weight-correction grid; without it nobody may be asked, and such a save is not made): false,
// with nothing written, when it was not given. Raises, with nothing written, when another
// workstation stored, changed or deleted one of these marks since they were read (their assignments
// in Conflits; the subjects of the deleted ones named), moved the student to another class
// (TElevesHorsClasse), removed an assignment or changed its weight (ERefus naming it), or changed the
// marks or the assignments a question showed (TPartagePerime). The change-log rows of the save are
// written in one statement, its moment and workstation read once.
bool EnregistrerNotesEleve(const TEnregistrementEleve& E, const TDemandePartage& Correction, QList<int>* Conflits = nullptr);

// After the grid is closed: the averages the class already has for the sequence, its term and the
// year, recomputed for the student, under his lock. A matricule that no student has to the letter
// any more (deleted, or only a differently spelt one is recorded) is refused (ERefus naming him:
// Eleve, as the grid shows him, else his matricule), with nothing stored.
void MettreAJourMoyennesEleve(const QString& CodeClasse, const QString& Matricule, const QString& Sequence,
                              bool EnRegleUniquement, const QString& Eleve = QString());
