#pragma once
// The staff functions (table fonction) as their list reads and writes them. Codes and names are
// unique (blanks and letter case aside); a function that a staff member holds cannot be deleted.
// No journal row.

#include "StructureCommun.h"

#include <QString>

#include <memory>

class TClientDataSet;

// What the list shows: the functions whose code (ParCode) or name starts with the text (empty:
// every one), sorted by Tri ("code", "nom" or "description"; anything else: code) in the direction
// Sens ("desc", else ascending), by name after the code.
std::unique_ptr<TClientDataSet> LireFonctions(const QString& Recherche, bool ParCode, const QString& Tri, const QString& Sens);
// What the entry repeats of another function than IdModifie (-1: none), the code tested first.
TDoublon DoublonFonction(const QString& Nom, const QString& Code, int IdModifie);
// Adds the function (code and name stored trimmed); the error is shown. True when saved. Inside the
// write, under the guard rows of the code and the name, a code or a name another function holds
// (saved meanwhile) is refused naming it.
bool AjouterFonction(const QString& Code, const QString& Nom, const QString& Description);
// Changes the function Id (Ancien: its code as the list showed it), under its guard row: a function
// deleted meanwhile is refused naming it, and so is a code or name another function holds.
bool ModifierFonction(int Id, const QString& Code, const QString& Nom, const QString& Description, const QString& Ancien = QString());
// Why the function cannot be deleted (a staff member holds it), empty when it can.
QString RefusSuppressionFonction(int Id);
// Deletes the function (Nom: as the list showed it), checking again inside the write, under the
// guard row that the staff record's save takes, that it still exists and that nobody holds it.
bool SupprimerFonction(int Id, const QString& Nom = QString());
