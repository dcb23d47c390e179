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

// Told by the computation of one student's sequence marks while the class's are not computed.
QString NotesClasseNonCalculees(const QString& Sequence);
// Why one student's average of the period may not be computed: the class's averages of the period
// are not (MoyennesCalculees); empty when they are.
QString RefusMoyennesNonCalculees(int Type, const QString& CodeClasse, const QString& Periode);

// The computation of one student's sequence marks (the computation form's, student picked), inside
// the caller's transaction. The class's set-ups of the sequence locked first, exclusively, in the
// order a save of marks takes them (it waits for this computation, or this computation for it),
// then the student (VerrouillerEleveACalculer); then the form's checks again, on the data as they
// are now: every mark of the class entered (RefusNotesNonSaisies, of the students in good standing
// only when EnRegle) and the class's sequence marks computed (NotesClasseNonCalculees), else ERefus
// with that text and nothing is written. The student's rows are then recomputed, or made when he
// has none yet (InsertNotesSequentiellesNouvelEleve).
void CalculerNotesSequentiellesDeLEleve(const QString& Sequence, const QString& CodeClasse, const QString& Matricule, bool EnRegle);

// Before one student's average of the period is computed, inside the caller's transaction: locks
// in share mode the class's set-ups of every sequence (the cancellation of a marks entry, which
// erases the class's averages of every period, locks its subject's set-up first: it waits for this
// computation, or this computation for it), then the student (VerrouillerEleveACalculer); then
// raises ERefus with RefusMoyennesNonCalculees when the class's averages of the period are not
// computed, as they are now.
void VerrouillerMoyennesDeLaClasse(int Type, const QString& CodeClasse, const QString& Periode, const QString& Matricule);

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
