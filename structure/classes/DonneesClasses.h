#pragma once
// The classes of the school (table classe): code, label, level, teaching language and series, as
// the class list reads and writes them.

#include <QString>

#include <memory>

class TClientDataSet;

struct TSaisieClasse {
    QString Code;
    QString Libelle;
    QString CodeNiveau;  // empty: no level chosen
    int IdLangue = 0;    // 0: no language chosen
    int NumSerie = 0;    // 0: no series
    // The language and the series as the lists show them, for a refusal that names one deleted
    // meanwhile (empty: its key).
    QString NomLangue, NomSerie;
};

// The first reason to refuse the entry, empty when none; AvecSon tells whether it goes with the
// failure sound. Adding: code, label, language and level needed, neither the code nor the label
// of another class; modifying the class CodeModifie: its label must not be that of another class,
// which the refusal names (code and label).
QString RefusClasse(const TSaisieClasse& s, bool Ajout, const QString& CodeModifie = QString(), bool* AvecSon = nullptr);
// Adds the class (code and label without surrounding spaces) with its journal row. Inside the
// write, under the guards the competing writes take, the entry's rules are checked again on the
// classes as they are, and its level, language and series must still exist: a change made meanwhile
// by another workstation is refused, naming it, and nothing is written.
bool AjouterClasse(const TSaisieClasse& s);
// Changes the label, level, language and series of the class s.Code with its journal row, under the
// same checks; refused when the class was deleted meanwhile.
bool ModifierClasse(const TSaisieClasse& s);
// What the box after a save says: the class, its label, and the names of its level, language and
// series (empty: none) as the lists show them.
QString MessageClasseEnregistree(const TSaisieClasse& s, bool Ajout, const QString& Niveau, const QString& Langue,
                                 const QString& Serie);
// Why the class cannot be deleted (students are enrolled in it), empty when it can.
QString RefusSuppressionClasse(const QString& Code);
// Deletes the class with its lessons, subjects, assignment set-ups and their assignments (with any
// mark left on them), class-level matricule format, and its journal row, in one transaction;
// refused, naming what it found, when the class is gone already or students were enrolled in it
// meanwhile. Matieres, when given, receives how many subjects of the class went with it.
bool SupprimerClasse(const QString& Code, int* Matieres = nullptr);

// What the class list shows.
struct TFiltreClasses {
    enum TCritere { Code = 0, Libelle = 1, Niveau = 2 } Critere = Code;
    QString Texte;       // Code, Libelle: the start of the code or of the label (140 characters or
                         // more: a whole label), empty: every class
    QString CodeNiveau;  // Niveau: the level's classes
    QString Tri;         // "code", "lib" or "niv"; anything else: by level order then code
    QString Sens;        // "desc", else ascending
};
// The classes the filter keeps with their level, language, head teacher, series, exam and room
// (code, lib, niv, ordre, nom_niveau, id_langue, code_langue, libelle_langue, titulaire
// "matricule -- nom pnom" or empty, min_coefficient, prof_titulaire, numero_serie, nom_serie,
// num_examen, nom_examen, nom_salle).
std::unique_ptr<TClientDataSet> LireClasses(const TFiltreClasses& Filtre);
