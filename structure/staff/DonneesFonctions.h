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
// Adds the function (code and name stored trimmed); the error is shown. True when saved.
bool AjouterFonction(const QString& Code, const QString& Nom, const QString& Description);
bool ModifierFonction(int Id, const QString& Code, const QString& Nom, const QString& Description);
// Why the function cannot be deleted (a staff member holds it), empty when it can.
QString RefusSuppressionFonction(int Id);
bool SupprimerFonction(int Id);
