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

#include <functional>
#include <memory>

class TCDevoir;

// The new weights of the two assignments left to a subject besides one (cancelled, or dispensed
// for the whole class), asked before the transaction (the adjustment dialog, which shows them as
// Devoir1 and Devoir2): false when they were not given, else the two weights.
using TDemandeAjustement = std::function<bool(const TCDevoir* Devoir1, const TCDevoir* Devoir2, double& W1, double& W2)>;

// The assignments of the subject other than the one cancelled or dispensed and, with three listed,
// the two to re-weight as they were read before the question (the adjustment dialog shows their
// current weights) with the set-up read then, which the save checks under its locks
// (VerifierDevoirsInchanges) before it writes the answer (W1, W2).
struct TAjustementPrepare {
    QList<const TCDevoir*> Autres;  // as the window lists them
    bool Ajuster = false;           // three listed: the two others take the weights asked
    QList<TDevoirConfigure> Lus;
    std::shared_ptr<const TCDevoir> Premier, Second;
    double W1 = 0, W2 = 0;
    const TCDevoir* Devoir1() const { return Premier.get(); }
    const TCDevoir* Devoir2() const { return Second.get(); }
};
// Devoirs: the assignments of the subject as the window lists them; Devoir the one cancelled or
// dispensed. With three listed, the two others are read as they are now and their weights asked
// (Ajustement), before the caller's transaction: false when they were not given. Raises
// TPartagePerime when the assignments are no longer those the window lists.
bool PreparerAjustement(const QString& Classe, const QString& Matiere, const QString& Sequence, const QList<const TCDevoir*>& Devoirs,
                        const TCDevoir& Devoir, const TDemandeAjustement& Ajustement, TAjustementPrepare& Prepare);

// Appel 0 also changes the weights of the two assignments. Each counted mark of one assignment
// takes its assignment's new weight, or 100 when the student's mark of the other assignment is
// dispensed; nothing is inserted.
void AjusterProportions(const TCDevoir& Devoir1, const TCDevoir& Devoir2, double W1, double W2, quint8 Appel);
