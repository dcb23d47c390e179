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

// The writes, in the caller's transaction, each checking under its locks what the form read. An
// addition is refused (ERefus, naming what changed, nothing written) for a class deleted meanwhile
// (RefuserClasseSupprimee, DonneesEvaluations.h), for a subject no longer taught in the class
// (RefuserMatiereRetiree, under the guard row its removal from the class writes too), and for a
// subject already in the make-up session.
void AjouterMatiereRattrapage(const QString& CodeClasse, const QString& CodeMatiere);
// Removes the make-up set-up IdConfig with its evaluation, under the guard a save of its marks
// takes (VerrouillerConfigurations). Refused when the evaluation has marks, and when the set-up was
// removed meanwhile (naming Matiere, the subject as the form shows it).
void RetirerMatiereRattrapage(int IdConfig, const QString& Matiere = QString());
