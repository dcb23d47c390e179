#pragma once
// The teaching departments (table departement) as their list and the staff entry form read and
// write them. No journal row.

#include <QString>

#include <memory>

class TClientDataSet;

// The first refusal of a department name (empty when none): the name is required and must not be
// another department's (NumModifie: the department being changed, 0 when adding).
QString RefusDepartement(const QString& Nom, int NumModifie = 0);
// The writes check inside their transaction, under the guards of the name they give, of the
// leader they name and of the department they change or delete (VerrouLignes.h): no other
// department holds the name (named), the leader is still a member of the staff, the department
// changed (named by AncienNom, the name the list showed) still exists, nothing uses the department
// deleted (named by Nom when it is gone). A refusal writes nothing.
// Inserts a department (leader empty: none) and returns its number, 0 when the write was rolled
// back (message shown, prefixed with prefixeErreur).
int AjouterDepartement(const QString& Nom, const QString& Animateur, const QString& prefixeErreur);
bool ModifierDepartement(int Num, const QString& Nom, const QString& Animateur, const QString& AncienNom = QString());
// Why the department cannot be deleted (members of the staff, named, then lessons in it, counted),
// empty when it can.
QString RefusSuppressionDepartement(int Num);
bool SupprimerDepartement(int Num, const QString& Nom = QString());

// The departments (num, nom, animateur_pedagogique, enseignant "matricule -- nom pnom" or empty)
// whose name holds the text (a text of 40 characters or more is a whole name; empty: every one),
// by name in the direction given (Decroissant: Z to A) then number.
std::unique_ptr<TClientDataSet> LireDepartements(const QString& Texte, bool Decroissant);
