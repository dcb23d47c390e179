#pragma once
// What the re-weightings of marks write, inside the caller's transaction and with no journal row of
// their own: the weights of the two assignments left to a subject of a class, for the whole class
// (the cancellation of an assignment, the dispensation of a whole class), and the weights shared by
// hand among a student's marks (the weight-correction grid).

#include <QList>
#include <QPair>
#include <QtGlobal>

class TCDevoir;

// Appel 0 also changes the weights of the two assignments. Each counted mark of one assignment
// takes its assignment's new weight, or 100 when the student's mark of the other assignment is
// dispensed; nothing is inserted.
void AjusterProportions(const TCDevoir& Devoir1, const TCDevoir& Devoir2, double W1, double W2, quint8 Appel);

// Gives each mark (note id) its weight, in the order given.
void EnregistrerProportionsNotes(const QList<QPair<int, double>>& Poids);
