#pragma once
// What the two computation forms (sequence marks, averages) read before they compute: whether a
// class already has results of the period.

#include <QString>

// True when a student of the class (in good standing when asked; the student alone when given)
// already has a sequence mark of the sequence.
bool NotesSequentiellesExistent(const QString& Sequence, const QString& CodeClasse, bool EnRegle,
                                const QString& Matricule = QString());

// True when a student of the class in good standing has an average of the period: Type is a
// TTypeMoyenne, Periode the sequence or term (ignored for the year).
bool MoyennesCalculees(int Type, const QString& CodeClasse, const QString& Periode);
