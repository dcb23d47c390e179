#pragma once
// What the re-weighting of two assignments writes, inside the caller's transaction and with no
// journal row of its own: the weights of the two assignments left to a subject of a class, for the
// whole class (the cancellation of an assignment, the dispensation of a whole class), as the
// adjustment dialog asked them before the transaction. (The weights shared by hand among a
// student's marks are written by AppliquerPartage, UniteFonctionReport_notes.h.)

#include "UniteFonctionReport_notes.h"

#include <QList>
#include <QPair>
#include <QtGlobal>

#include <memory>

class TCDevoir;

// The two assignments to re-weight as they are now, read before the question (the adjustment
// dialog shows their current weights), with the set-up read then, which the save checks under its
// locks (VerifierDevoirsInchanges) before it writes the answer.
struct TAjustementPrepare {
    QList<TDevoirConfigure> Lus;
    std::shared_ptr<const TCDevoir> Premier, Second;
    const TCDevoir* Devoir1() const { return Premier.get(); }
    const TCDevoir* Devoir2() const { return Second.get(); }
};
// Devoirs: the assignments of the subject as the window lists them; D1 and D2 the two to re-weight.
// Raises TPartagePerime when the assignments are no longer those the window lists.
TAjustementPrepare PreparerAjustement(const QString& Classe, const QString& Matiere, const QString& Sequence,
                                      const QList<const TCDevoir*>& Devoirs, const TCDevoir* D1, const TCDevoir* D2);

// Appel 0 also changes the weights of the two assignments. Each counted mark of one assignment
// takes its assignment's new weight, or 100 when the student's mark of the other assignment is
// dispensed; nothing is inserted.
void AjusterProportions(const TCDevoir& Devoir1, const TCDevoir& Devoir2, double W1, double W2, quint8 Appel);
