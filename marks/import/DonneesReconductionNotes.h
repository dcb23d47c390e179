#pragma once
// The carry-over of marks: every mark of one assignment of a class copied into another assignment
// of the same class (another subject or sequence) that has no mark yet. A counted mark takes the
// weight of the target assignment; a dispensed mark (below 0) or a mark that did not count
// (weight 0, such as a late student's placeholder) stays dispensed (-1, weight 0), and the weights
// of the dispensed students are then corrected as after a marks entry. Only the marks of recorded
// students are copied, their rows locked first (on a node of a cluster with their guard rows): a
// student deleted at the same moment, on any workstation, gets no copy. One transaction; no
// journal row, no change-log row; the sequence marks are recomputed on demand.

#include <QString>
#include <QStringList>

// An assignment as the form designates it: subject (code and the label shown), sequence, title.
struct TDevoirDesigne {
    QString Matiere;
    QString LibelleMatiere;
    QString Sequence;
    QString Intitule;
};

// The titles of the assignments of the class's subject in the sequence, by title.
QStringList IntitulesDevoirs(const QString& Classe, const QString& Sequence, const QString& Matiere);

// What a carry-over copied: the marks (one per student) and, among them, the dispensed ones.
struct TBilanReconduction {
    int Notes = 0;
    int Dispenses = 0;
};

// Copies the marks; returns the warning that refused the carry-over (nothing written), empty when
// the marks were copied (then Bilan, when given, says how many). A source left without a mark of a
// recorded student is refused as one without marks. Raises on a failed write (rolled
// back).
QString ReconduireNotes(const QString& Classe, const TDevoirDesigne& Source, const TDevoirDesigne& Cible,
                        TBilanReconduction* Bilan = nullptr);

// The message that ends a carry-over: how many marks went from which assignment to which, for
// which class, and that the target's sequence marks wait for their computation.
QString MessageReconduction(const QString& Classe, const TDevoirDesigne& Source, const TDevoirDesigne& Cible,
                            const TBilanReconduction& Bilan);
