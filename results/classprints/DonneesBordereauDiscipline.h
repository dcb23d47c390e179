#pragma once
// What the class conduct sheets read: the attending students (exclu "0") of a class, only those
// whose fees are settled when asked, by name and first name. No widget here.

#include "Database.h"

#include <QString>

#include <memory>

// mat, nom, pnom; with Annuel also sexe, lnais, dnais and noms (nom and pnom joined by a blank,
// trimmed). One statement.
std::unique_ptr<TClientDataSet> LireElevesBordereauDiscipline(const QString& CodeClasse, bool EnRegle, bool Annuel);
