#pragma once
// What the writes of the reference lists (sections, languages, subjects, rooms, departments) share
// inside their transaction: the guard key of a value they hold unique, the names a refusal lists,
// and the words of a deletion whose row is already gone.

#include "VerrouLignes.h"

#include <QString>
#include <QStringList>

// The key of the guard row (VerrouillerLignes, on the list's table) of a value the list holds
// unique: Sorte ("code", "libelle", "nom") then the value as the schema's keys compare it (every
// space removed, letters in upper case), cut to the length of a guard's key. Two writes of one
// value take the same guard, and the later checks the value against what the earlier stored.
QString GardeValeur(const QString& Sorte, const QString& Valeur);

// The names a refusal lists: the first five joined by ", ", then "et N autre(s)".
QString EnumererNoms(const QStringList& Noms);

// The refusal of the deletion of a reference row already gone: "La matière « MATH » n'existe
// plus : elle a été supprimée, sur ce poste ou sur un autre." (Nom: what the list showed of it,
// the key when empty.)
QString ReferenceDejaSupprimee(TReference Ref, const QString& Nom);
