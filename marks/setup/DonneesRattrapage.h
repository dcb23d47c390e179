#pragma once
// What the make-up session's set-up reads and writes: the subjects of a class that take part in its
// make-up session (sequence 7, each with a set-up holding the single evaluation "Evaluation
// Rattrapage" weighing 100) and those that do not yet. The writes run inside the caller's
// transaction and write no journal row.

#include <QList>
#include <QPair>
#include <QString>

// One subject of the class in the make-up session, as the set-up lists it.
struct TMatiereRattrapage {
    int IdConfig = 0;  // its set-up of sequence 7
    QString Matiere;     // "code -- label"
    QString Enseignant;  // "matricule -- title name first name"
    QString Groupe;
    QString Coefficient;
};

// The subjects of the class (code, label) not yet in the make-up session, by label.
QList<QPair<QString, QString>> MatieresHorsRattrapage(const QString& CodeClasse);
// The subjects of the class in the make-up session, by code.
QList<TMatiereRattrapage> MatieresRattrapage(const QString& CodeClasse);

// The writes, in the caller's transaction. An addition for a class deleted meanwhile is refused
// (RefuserClasseSupprimee, DonneesEvaluations.h).
void AjouterMatiereRattrapage(const QString& CodeClasse, const QString& CodeMatiere);
// Raises when the make-up evaluation of the set-up has marks.
void RetirerMatiereRattrapage(int IdConfig);
