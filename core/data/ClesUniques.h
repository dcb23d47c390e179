#pragma once
// What the year's database holds unique by a key of its own (a level's name, a section's label, a
// student's national matricule, ...), and what the user reads when the server refuses a row for
// one of them.
//
// A write checks such a rule itself, inside its transaction under the guard row of the value it
// gives (VerrouLignes.h), and refuses in its own words naming the row that holds the value; the key
// is the schema's second guard, for what the check could not see (another program's write). A year
// database made before a key existed gets it at the first write of its kind that can add it
// (AssurerCleUnique), unless rows there already share a value: they stay as they are, and the
// writes' own checks hold meanwhile.

#include <QString>

#include <exception>

// A key of the schema on a value computed from a row: Forme (SQL with %1 for the column Source: the
// form the program compares, such as every space removed and letters in upper case) is stored in
// the hidden generated column Colonne, which the unique key Index holds. A row whose value is NULL
// takes no part in it.
struct TCleUnique {
    QString Table, Index, Colonne, Source, Forme;
    QString Type;  // the generated column's type, such as "VARBINARY(160)"
    QString Quoi;  // what the value is, as the refusal of a duplicate names it: "le libellé d'une section"
    // The generated column's expression.
    QString Expression() const { return Forme.arg(Source); }
};

// For a write's own check under its guard: `terme` (a column, or a :parameter holding the typed
// value) in the form the key compares, as binary: "CAST(NULLIF(UPPER(REPLACE(:nom, ' ', '')), '') AS
// BINARY)".
QString ValeurComparee(const TCleUnique& Cle, const QString& terme);

// The keys of names and codes that the forms compare as they are typed.
extern const TCleUnique CleNomNiveau;           // uq_niveau_nom
extern const TCleUnique CleLibelleSection;      // uq_section_libelle
extern const TCleUnique CleLibelleMatiere;      // uq_matiere_lib
extern const TCleUnique CleNomSalle;            // uq_salle_nom
extern const TCleUnique CleNomDepartement;      // uq_departement_nom
extern const TCleUnique CleNomExamen;           // uq_examens_nom
extern const TCleUnique CleNomSerie;            // uq_series_nom
extern const TCleUnique CleMatriculeNational;   // uq_eleve_mat_nationnal

// Outside any transaction, in a year that may be written: adds the key to a year database that
// lacks it, unless two rows already share a value (logged). Never raises: a key not added is tried
// again at the next write.
void AssurerCleUnique(const TCleUnique& Cle);

// The refusal, in French, of a row that the server refused for a unique key (error 1062, "Duplicate
// entry 'E-FR' for key 'uq_section_code'"): "« E-FR » est déjà le code d'une section (sur ce poste ou
// sur un autre). Rien n'a été enregistré." Empty for any other error.
QString TexteDoublonServeur(const std::exception& e);
