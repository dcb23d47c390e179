#pragma once
// What the two computation forms (sequence marks, averages) read before they compute: whether a
// class already has results of the period, and whether the student of a computation of one student
// is there.

#include <QString>

// True when a student of the class (in good standing when asked; the student alone when given)
// already has a sequence mark of the sequence.
bool NotesSequentiellesExistent(const QString& Sequence, const QString& CodeClasse, bool EnRegle,
                                const QString& Matricule = QString());

// True when a student of the class in good standing has an average of the period: Type is a
// TTypeMoyenne, Periode the sequence or term (ignored for the year).
bool MoyennesCalculees(int Type, const QString& CodeClasse, const QString& Periode);

// Told by the computation of one student opened without one (through its key rather than the
// student picker): nothing is computed.
inline const QString MessageCalculSansEleve = QStringLiteral(
    "Aucun élève n'est choisi : ouvrez ce formulaire en choisissant l'élève dans la liste des élèves inscrits.");

// Why the computation of one student may not run, empty when it may: no student given, or a
// matricule that is no student's to the letter, or his but not of the class computed.
QString RefusCalculEleve(const QString& CodeClasse, const QString& Matricule);
// The same check inside the computation's transaction, the student's row locked until its end:
// raises ERefus with that refusal.
void VerrouillerEleveACalculer(const QString& CodeClasse, const QString& Matricule);
