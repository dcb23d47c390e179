#pragma once
// The sequence marks of whole classes computed inside the caller's transaction: a save that
// changed marks of several subjects of a class refreshes the class's sequence marks before it
// commits, from the marks it has locked.

#include "UniteFonctionReport.h"

#include <QString>
#include <QStringList>

// The computation of CalculNotesSequentiellesClasses (UniteFonctionReport.h) inside the caller's
// transaction, raising its errors. NombreEleves and NombreMatieres (when given) receive the
// students counted and the set-up subjects; without them nothing is counted. With Exigees, each
// class's marks are checked under the locks before anything is written (one statement a class):
// a class short of a mark raises ERefus with RefusNotesNonSaisies.
void CalculerNotesSequentiellesClasses(const QString& Sequence, const QStringList& CodesClasses, int* NombreEleves = nullptr,
                                       int* NombreMatieres = nullptr, TNotesExigees Exigees = TNotesExigees::Aucune);

// VerrouillerMatiereSequence (UniteFonctionReport.h) for several subjects of the class at once, in
// two statements whatever their number.
void VerrouillerMatieresSequence(const QString& Sequence, const QString& CodeClasse, const QStringList& CodesMatieres);
