#pragma once
// What the marks entry reads: the subjects the picker offers for a class, and the lines of the
// entry grid, either the students of the class who have no mark yet for an assignment (entry) or
// the stored marks of the assignment (modification), excluded students left out in both.

#include <QList>
#include <QPair>
#include <QString>

// The subjects of the class (code, label), only those the teacher teaches when Enseignant is not
// empty, by label (descending when Decroissant).
QList<QPair<QString, QString>> MatieresSaisie(const QString& CodeClasse, const QString& Enseignant, bool Decroissant);

// What the grid loads and in which order.
struct TLectureSaisieNotes {
    int IdDevoir = 0;
    bool Entree = true;              // the students without a mark (else the stored marks)
    bool EnRegleUniquement = false;  // entry: students in good standing only
    // The order of the lines: Critere1 0 by names, else by sex; Critere2 1 adds the other criterion;
    // Sens1, Sens2 0 ascending, else descending. Equal lines by matricule.
    int Critere1 = 0, Critere2 = 0, Sens1 = 0, Sens2 = 0;
};

// One line of the grid: entry lines have no mark (IdNote 0, Note 0) and the assignment's weight; a
// stored mark of weight 0 (dispensed) reads -1.
struct TLigneSaisieNotes {
    QString Matricule;
    QString Noms;
    double Note = 0;
    double Proportion = 0;
    int IdNote = 0;
};

QList<TLigneSaisieNotes> LireGrilleSaisieNotes(const TLectureSaisieNotes& L);
