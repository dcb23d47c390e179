#pragma once
// The sanctions of the students: table sanction, one row per sanction of a student in a sequence.
// Late arrivals ("Retard") and detentions ("Consigne") hold hours, at most one row of each per
// student and sequence, never 0; a referral to the discipline council holds the days of exclusion
// it decided (0 allowed) and its reason; a definitive exclusion holds its reason and marks the
// student excluded. Every save runs in one transaction with its journal row.

#include "DonneesDiscipline.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TClientDataSet;

inline const QString SanctionRetard = QStringLiteral("Retard");
inline const QString SanctionConsigne = QStringLiteral("Consigne");
inline const QString SanctionConseil = QStringLiteral("Conseil de discipline");
inline const QString SanctionExclusion = QStringLiteral("Exclusion définitive");
// Kinds read by the conduct record that no form of this program writes.
inline const QString SanctionRetenue = QStringLiteral("Retenue");
inline const QString SanctionAvertissement = QStringLiteral("Avertissement");
inline const QString SanctionBlameConduite = QStringLiteral("Blâme conduite");
inline const QString SanctionExclusionTemporaire = QStringLiteral("Exclusion temporaire");

// The students of the class with neither a late arrival nor a detention for the sequence (excluded
// students and students not in good standing included), by name, first name and matricule, each
// with "0" "0".
QVector<TLigneHeures> ElevesSansRetardNiConsigne(const QString& CodeClasse, const QString& Sequence);

// Every student of the class, by name, first name and matricule, with his late-arrival hours
// (Heures1) and detention hours (Heures2) of the sequence, "0" where he has none (and as read).
QVector<TLigneHeures> RetardsConsignesClasse(const QString& CodeClasse, const QString& Sequence);

// Saves a late-arrival and detention grid for the sequence in one transaction: for each line, and
// in it for "Retard" then "Consigne", the student's row of that type is inserted, updated or deleted
// (a cell whose value is 0) when the user changed the cell (its value other than the one the grid
// read), else left as it is; then one journal row, "Ajout" (new entries) or "Modification"
// (corrections). Returns what changed. Raises on any error (a cell that is not a whole number, a
// line whose matricule no student has, among them), after the rollback, and refuses
// (EGrilleHeuresChangee, nothing written) cells changed whose rows another workstation changed since
// the grid read them, read under the lock of the students.
TBilanGrilleHeures EnregistrerRetardsConsignes(const QString& CodeClasse, const QString& Sequence, const QVector<TLigneHeures>& Lignes,
                                 bool Ajout);

// A referral to the discipline council or a definitive exclusion, as entered.
struct TSaisieSanction {
    QString Matricule;
    QString Sequence;
    int Jours = 0;         // days of exclusion decided by the council (referral only)
    QString Motif;         // as stored (TexteMotif)
    QString LibelleEleve;  // matricule -- name first name, for the journal
    QString CodeClasse;    // the class shown, for the journal
};

// What a referral or an exclusion save did.
enum class TResultatSanction { Enregistree, DejaEnregistree };

// Records the referral of the student to the council for the sequence, unless he already has one
// for that sequence. Raises on a database error, after the rollback, and for an empty matricule or
// one no student has (nothing written, no journal row).
TResultatSanction EnregistrerTraductionConseil(const TSaisieSanction& s);

// Records the definitive exclusion of the student, unless he already has one in any sequence: the
// row, the student marked excluded and the head count of his class counted again, in one
// transaction. Raises on a database error, after the rollback, and for an empty or unknown
// matricule (nothing written, no journal row).
TResultatSanction EnregistrerExclusionDefinitive(const TSaisieSanction& s);

// The types the sanctions consultation offers, in its (alphabetical) order.
extern const QStringList TypesSanctionConsultation;

// What the sanctions consultation lists.
struct TFiltreSanctions {
    QString CodeClasse;
    QString Sequence;            // not read for the definitive exclusions, listed whatever their sequence
    QString Type;
    bool ParMatricule = false;   // the search text is looked for in the matricule, else in the name
    QString Recherche;           // found anywhere in the name or matricule; empty: every row
    QString Trich;               // sort column: nom, pnom, mat or nbjours
    QString Trisens;             // "desc" (exactly) or ascending
};
// The sanctions of the type recorded for the students of the class (num, typ, mat, nom, pnom,
// nbjours, idclasse), read into the list's rows.
void OuvrirSanctions(TClientDataSet* Data, const TFiltreSanctions& Filtre);

// Cancels a sanction, in one transaction with no journal row: its row is deleted; for a definitive
// exclusion the student attends again and the head count of his class is counted again. False when
// the row is no longer there (nothing is written). Raises on a database error, after the rollback.
bool AnnulerSanction(int Num);
