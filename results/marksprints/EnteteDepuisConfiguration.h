#pragma once
// The school block of a printout filled from the configuration row (logo, names and mottos in
// French and English, postal lines, school-year lines), as the marks and results printouts fill
// it; without a configuration row the block keeps what it has.

#include "EnteteListe.h"

#include <QString>

// "Année scolaire: " + the year at the left, PrefixeAnglais + the year at the right.
void RemplirEnteteDepuisConfiguration(const TBlocEcole& Entete, const QString& Annee,
                                      const QString& PrefixeAnglais = QStringLiteral("Academic year: "));
