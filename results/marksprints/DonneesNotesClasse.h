#pragma once
// What the marks sheets of a class read and count: the students of the class with their sequence
// mark in one subject (for one sequence, or the six sequences side by side), the teacher of the
// subject in the class, the order of the rows chosen in the dialog, and the rule of a mark cell and
// of the pass rate that both sheets print. No widget here.

#include "Database.h"

#include <QString>
#include <QVariant>

#include <memory>

// The sort keys and directions offered by the dialog.
inline const QString CleTriNoms = QStringLiteral("Nom(s) et prénom(s)");
inline const QString CleTriMoyenne = QStringLiteral("Moyenne");
inline const QString CleTriSexe = QStringLiteral("Sexe (Filles, puis Garçon)");
inline const QString SensAscendant = QStringLiteral("Ascendant");
inline const QString SensDescendant = QStringLiteral("Descendant");

struct TCleTriNotes {
    QString Cle;   // one of the keys above, or blank
    QString Sens;  // "Ascendant" or "Descendant"
};

// The ORDER BY list of the sheet: key 1, then key 2 when it is not blank, then key 3 when keys 2
// and 3 are not blank; "Nom(s) et prénom(s)" sorts on nom then pnom, "Moyenne" on the mark,
// "Sexe (Filles, puis Garçon)" on the sex as stored. The matricule closes the list, so that rows
// equal on every key keep one order. Texts outside the lists add nothing.
QString ClauseTriNotes(const TCleTriNotes& Cle1, const TCleTriNotes& Cle2, const TCleTriNotes& Cle3);

struct TParamsNotesClasse {
    QString CodeClasse, CodeMatiere;
    QString Sequence;              // "1" to "7" (one sequence)
    bool ToutesSequences = false;  // the six sequences side by side
    bool EnRegle = false;          // only the students whose fees are settled
    QString OrdreTri;              // from ClauseTriNotes
};

// Every student of the class (as asked), with or without a mark: nom, pnom, mat, sexe, then note,
// dispense for the sequence, or note1, dispense1 to note6, dispense6; a mark is null when the
// student has no sequence mark in the subject for that sequence. One statement.
std::unique_ptr<TClientDataSet> LireNotesClasse(const TParamsNotesClasse& P);

// "nom pnom" of the teacher of the subject in the class; a single blank when none is assigned.
QString EnseignantMatiereClasse(const QString& CodeClasse, const QString& CodeMatiere);

// The text of a mark cell: empty without a mark, "--" for a dispensed mark (neither is counted),
// otherwise the mark "00.00", counted as evaluated, and as at or above the minimum when it is so
// as both print ("00.00": a stored 9.995 prints 10.00 and reaches a minimum of 10).
QString CelluleNote(const QVariant& Note, const QString& Dispense, double Minimum, int& NbEvalue, int& NbMoyenne);
// NbMoyenne x 100 / NbEvalue, "00.00"; "00.00" when nobody was evaluated.
QString TauxReussiteNotes(int NbEvalue, int NbMoyenne);
// "Nombre de note(s) >= " + the minimum "00.00" + " :".
QString LibelleNombreNotesMinimum(double Minimum);
