#pragma once
// The staff grades (table grade) as their list reads and writes them. Codes and titles are unique
// (blanks and letter case aside); a grade that a staff member holds cannot be deleted. No journal
// row.

#include "StructureCommun.h"

#include <QString>

#include <memory>

class TClientDataSet;

// The grades (id, code, intitule, volume_horaire_hebdomadaire) whose title holds the text (empty:
// every one), by title in the direction Sens ("desc", else ascending) then id.
std::unique_ptr<TClientDataSet> LireGrades(const QString& Recherche, const QString& Sens);
// What the entry repeats of another grade than IdModifie (-1: none), the code tested first.
TDoublon DoublonGrade(const QString& Intitule, const QString& Code, int IdModifie);
// Adds the grade (code and title stored trimmed); the error is shown. True when saved. Inside the
// write, under the guard rows of the code and the title, a code or a title another grade holds
// (saved meanwhile) is refused naming it.
bool AjouterGrade(const QString& Code, const QString& Intitule, int Volume);
// Changes the grade Id (Ancien: its code as the list showed it), under its guard row: a grade
// deleted meanwhile is refused naming it, and so is a code or title another grade holds.
bool ModifierGrade(int Id, const QString& Code, const QString& Intitule, int Volume, const QString& Ancien = QString());
// Why the grade cannot be deleted (a staff member holds it), empty when it can.
QString RefusSuppressionGrade(int Id);
// Deletes the grade (Nom: as the list showed it), checking again inside the write, under the guard
// row that the staff record's save takes, that it still exists and that nobody holds it.
bool SupprimerGrade(int Id, const QString& Nom = QString());
