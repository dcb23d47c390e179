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
// Adds the grade (code and title stored trimmed); the error is shown. True when saved.
bool AjouterGrade(const QString& Code, const QString& Intitule, int Volume);
bool ModifierGrade(int Id, const QString& Code, const QString& Intitule, int Volume);
// Why the grade cannot be deleted (a staff member holds it), empty when it can.
QString RefusSuppressionGrade(int Id);
bool SupprimerGrade(int Id);
