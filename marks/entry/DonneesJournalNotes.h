#pragma once
// What the viewer of the mark-change log reads: the students of a class, searched by name or
// matricule, and every change of one student's mark of an assignment, the latest first.

#include <QDateTime>
#include <QList>
#include <QString>

// The search and sort of the student list.
struct TRechercheJournalNotes {
    QString Classe;
    QString Texte;              // the start of the name or matricule (case ignored; "%" and "_" match
                                // themselves); empty: every student
    bool ParMatricule = false;  // a matricule of 30 characters or more must be equal
    QString Trich;              // "matricule", "nom", "prenom" or "classe" (anything else: "nom")
    QString Trisens;            // "ASC" or "DESC"
};

struct TEleveJournalNotes {
    QString Matricule, Nom, Prenom, Classe;
};

// The students of the class, excluded students included.
QList<TEleveJournalNotes> ElevesJournalNotes(const TRechercheJournalNotes& R);

// One change of a mark (modifications_notes).
struct TModificationNote {
    QDateTime Date;
    QString Login;
    QString PosteDeTravail;
    double AncienneNote = 0;
    double NouvelleNote = 0;
};

// The changes of the student's mark of the assignment (IdDevoir) of the class, subject and
// sequence, the latest first.
QList<TModificationNote> ModificationsNote(const QString& CodeClasse, const QString& CodeMatiere, const QString& Sequence,
                                           int IdDevoir, const QString& Matricule);
