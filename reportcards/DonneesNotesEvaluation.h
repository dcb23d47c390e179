#pragma once
// The marks of the evaluations (assignments) that the term report card with evaluation marks
// prints: a student's mark in one evaluation of one subject of his class for one sequence.

#include <QString>

struct TCleNoteEvaluation {
    QString Evaluation;  // title of the assignment
    QString Matricule;
    QString Sequence;
    QString CodeClasse;
    QString CodeMatiere;
};

struct TNoteEvaluation {
    int Nombre = 0;          // marks found: one is the mark, none or several print no mark
    double Note = 0;         // the first mark found
    double Proportion = 0;   // its weight (0: not counted)
};

// Reads the student's mark in the evaluation on the connection of the running thread.
TNoteEvaluation LireNoteEvaluation(const TCleNoteEvaluation& Cle);
