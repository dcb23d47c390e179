#pragma once
// The absences of the students: table absenceelv, one row per student and sequence holding his
// hours of absence (never 0) and the justified hours among them. Reads for the entry grid, the
// corrections and the consultation list; the save of a class grid and of one student, each in one
// transaction with its journal row. A quantity counts as none when its whole value is 0 ("00"
// included), so no row of 0 hours is ever stored.

#include "DonneesDiscipline.h"

#include <QString>
#include <QVector>

class TClientDataSet;

// The students of the class who have no absence row for the sequence (only those in good standing
// when asked; excluded students included), by name, first name and matricule, each with "0" "0"
// (read 0 and 0).
QVector<TLigneHeures> ElevesSansAbsence(const QString& CodeClasse, const QString& Sequence, bool EnRegleSeulement);

// Every student of the class (good-standing filter applied), by name, first name and matricule,
// with his hours and justified hours of the sequence, "0" "0" when he has no row (and as read).
QVector<TLigneHeures> AbsencesClasse(const QString& CodeClasse, const QString& Sequence, TFiltreEnRegle Filtre);

// The first line whose justified hours exceed the total, -1 when none. Raises EConvertError for a
// cell that is not a whole number (checked line by line in order, before any write).
int LigneJustifieesExcessives(const QVector<TLigneHeures>& Lignes);

// Saves a class grid for the sequence, in one transaction: for each line the user changed (its hours
// other than those the grid read), the student's row is inserted, updated or deleted (hours 0); a
// line left as read is left as it is; then one journal row, "Ajout" (entry from the menu) or
// "Modification", written even when no line changed. Returns what changed. Raises on any error,
// after the rollback, and refuses (ERefus, nothing written) a line of hours whose matricule is empty
// or names no student, and (EGrilleHeuresChangee, nothing written) lines changed whose rows another
// workstation changed since the grid read them, read under the lock of the students. The lines must
// have passed LigneJustifieesExcessives.
TBilanGrilleHeures EnregistrerAbsencesClasse(const QString& CodeClasse, const QString& Sequence, const QVector<TLigneHeures>& Lignes,
                               bool Ajout);

// What the save of one student's absences did.
enum class TResultatAbsence {
    Enregistree,          // the row and its journal row were written
    JustifieesExcessives, // more justified hours than hours: nothing written
    DejaEnregistree,      // the student has a row for the sequence: nothing written
    Aucune                // 0 hours: nothing to write
};
// Saves the absences of one student for a sequence (row and journal row in one transaction).
// Raises on a database error, after the rollback, and refuses (ERefus, nothing written, no journal
// row) an empty matricule or one that no student has.
TResultatAbsence EnregistrerAbsenceEleve(const QString& Matricule, const QString& Sequence, int Heures, int Justifiees);

// What the consultation lists.
struct TFiltreAbsences {
    QString CodeClasse;
    QString Sequence;
    TFiltreEnRegle EnRegle = TFiltreEnRegle::EnRegle;
    bool ParMatricule = false;  // the search text is looked for in the matricule, else in the name
    QString Recherche;          // found anywhere in the name or matricule; empty: every row
    QString Trich;              // sort column: mat, nom, pnom, heures, justifie (any other: by name)
    QString Trisens;            // "DESC" (exactly) or ascending
};
// The absence rows of the class for the sequence (num, heures, justifie, mat, nom, pnom), read into
// the list's rows.
void OuvrirAbsences(TClientDataSet* Data, const TFiltreAbsences& Filtre);
