#pragma once
// The fees printed on a student's access card, with their payment deadlines.

#include "UniteCFrais.h"

#include <QList>
#include <QString>

// The compulsory fees of the student's level of which he holds a validated instalment, by priority
// then label, at most Limite of them (-1: all). A new list the caller frees with its fees.
QList<TCFrais*>* GetListeFraisParEleve(const QString& Matricule, int Limite);
// The latest payment deadline of the fee's instalments as "dd/mm/yyyy"; empty when none is set.
QString GetDateLimiteFrais(int IdFrais);
