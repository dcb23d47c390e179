#pragma once
// A write that stores a row for a student (an absence, a sanction, a derogation, a candidacy, a
// photo, a change of his record...) stores it for a recorded student only: the students are
// locked in table eleve for the rest of the write's transaction, and an empty matricule, or one
// that no student has, is refused before anything is written (no row, no journal row).
//
// A matricule names a student when it is his, to the letter: the same characters, byte for byte
// (letter case, accents, blanks at the end, and every character outside the Basic Multilingual
// Plane, which the server's collation holds all equal). So a write that passes the check stores
// the matricule as recorded, and a grid that matches the stored rows with its students' matricules
// finds them. Every check of a typed matricule, or of one read from a file, follows this rule.

#include <QString>
#include <QStringList>

// What the refusal says, in the words of the write.
struct TRefusEleveInconnu {
    QString Vide;       // no student given: the whole message
    QString Inconnu;    // one unknown matricule: %1 is « matricule »
    QString Inconnus;   // several: %1 is « m1 », « m2 »
};

// The refusal of a write of the kind: "Aucun élève n'est indiqué : <quoi> s'enregistre pour un
// élève choisi dans la liste des élèves inscrits.", "Aucun élève n'a le matricule « X » : <pasUn>.",
// "Aucun élève n'a les matricules « X », « Y » : <pasPlusieurs>.".
TRefusEleveInconnu RefusEleveInconnu(const QString& quoi, const QString& pasUn, const QString& pasPlusieurs);

// The condition of an SQL statement that Colonne holds exactly the matricule Valeur (a column, or
// a bound parameter such as ":mat"; a parameter may be named twice): the server's comparison
// (which its indexes answer) and the same bytes.
QString MemeMatricule(const QString& Colonne, const QString& Valeur);

// Locks the rows of the students in table eleve until the end of the caller's transaction, so that
// a save that reads then writes their rows runs after any other save of the same students on this
// server; on a node of a cluster, locks them in share mode and writes their guard rows
// (VerrouLignes.h), so that the save and a deletion of one of them on two nodes collide, and two
// saves do not. A matricule of no student is left out (the caller's check refuses it).
void VerrouillerEleves(const QStringList& Matricules);

// The lock of the students' deletion: their rows FOR UPDATE. Deleting them collides on a cluster
// with every save that wrote their guard rows.
void VerrouillerElevesASupprimer(const QStringList& Matricules);

// Inside the caller's transaction, once their rows are locked: raises ERefus with the refusal's
// text when a matricule is empty (blanks only) or names no student to the letter; the refusal
// names each matricule as it was given.
void VerifierElevesEnregistres(const QStringList& Matricules, const TRefusEleveInconnu& Refus);

// Inside the caller's transaction, before students are registered into the class: locks its row
// and, on a node of a cluster, writes its guard row (its deletion waits for the registration or the registration for it; on
// two nodes of a cluster they collide: VerrouLignes.h), and raises ERefus "La classe « X » n'existe
// plus : elle a été supprimée, sur ce poste ou sur un autre. " + Suite when it is gone.
void VerrouillerClasseDesEleves(const QString& Classe, const QString& Suite);

// Both: the students' rows locked (FOR UPDATE), then checked; an empty matricule is refused
// before anything is locked.
void VerrouillerElevesEnregistres(const QStringList& Matricules, const TRefusEleveInconnu& Refus);

// The student other than Matricule (any student when it is empty) who holds the national
// registration number MatriculeNationnal as the schema's key compares it (blanks removed, letter
// case ignored), the first by matricule: his matricule, names and class; empty when none does.
QStringList TitulaireMatriculeNational(const QString& Matricule, const QString& MatriculeNationnal);

// Inside the caller's transaction, for a write that gives the student Matricule (empty: a student
// not yet recorded) the national registration number MatriculeNationnal: writes the guard row of
// the number (table verrou_ligne, so that two writes giving one number wait for each other, or
// collide on two nodes of a cluster), then raises ERefus when another student holds it, naming him:
// "Le matricule national « N » est déjà celui de l'élève M - NOM Prénom (classe C), enregistré sur
// ce poste ou sur un autre. " + Suite. A number of blanks only gives nothing.
void RefuserMatriculeNationalPris(const QString& Matricule, const QString& MatriculeNationnal, const QString& Suite);
