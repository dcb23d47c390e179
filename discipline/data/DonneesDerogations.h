#pragma once
// The derogations granted to students: table derogation, one row per student, type and session
// ("1" to "6" for the sequence ranking, "7" the whole year for every other type). Recording one
// recomputes, in the same transaction, the average it concerns; a derogation is never cancelled.

#include <QString>
#include <QStringList>

// The types, in the order the entry form lists them.
extern const QStringList TypesDerogationSaisie;
inline const QString DerogationMoyenneMinimale = QStringLiteral("Moyenne minimale pour être admis");

// What the form asks for.
struct TSaisieDerogation {
    QString Matricule;
    QString CodeClasse;   // the class the sequence average is recomputed in
    QString Type;
    QString Sequence;     // the sequence chosen ("Classement séquentiel" only)
    QString Motif;        // as stored (TexteMotif)
    double MoyenneMinimale = 0;  // "Moyenne minimale pour être admis" only
};

// "1".."6" (the sequence) for the sequence ranking, "7" for every other type.
QString SessionDerogation(const QString& Type, const QString& Sequence);
// The stored value: the minimum average with "." as separator for its type, "0" for the others.
QString ValeurDerogation(const TSaisieDerogation& s);

bool DerogationExiste(const QString& Matricule, const QString& Type, const QString& Session);

// Records the derogation (dated by the server's clock) and, for a ranking, recomputes the
// student's sequence average in his class or his annual average, all in one transaction, with no
// journal row. Raises on any error after the rollback, and refuses (ERefus, nothing written), under
// the lock of the student: an empty matricule or one that no student has, a second derogation of
// the same student, type and session (recorded meanwhile on another workstation, say), and a
// sequence ranking for a student who is no longer in the class CodeClasse.
void EnregistrerDerogation(const TSaisieDerogation& s);

// The minimum average column `moyenne_min` of the class's level, 10 when no level row is found.
double MoyenneMinNiveauClasse(const QString& CodeClasse);

// The number of sequence averages (table moyenne_seq) of the student for the sequence.
int NombreMoyennesSequence(const QString& Matricule, const QString& Sequence);
