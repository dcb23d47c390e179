#pragma once
// What the two cancellations write. Cancelling a marks entry removes the marks of one assignment
// with everything computed from the class's marks (the subject's sequence marks, every average and
// decision of the class) and the change log of those marks, in one transaction with its journal
// row: the assignment stays and its marks can be entered again. Deleting an assignment removes it
// with its marks and their log, and brings the weights of what remains of its set-up back to a
// total of 100; it writes no journal row. A failure rolls every statement back.

#include "DonneesProportions.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TCDevoir;

struct TDevoirAnnule {
    QString Classe;
    QString Matiere;
    QString LibelleMatiere;
    QString Sequence;
    const TCDevoir* Devoir = nullptr;  // the assignment
    QList<const TCDevoir*> Devoirs;    // every assignment of the subject in the sequence, in list order
};

// True when a student of the class has a sequence mark of the subject in the sequence.
bool NotesSequentiellesCalculees(const QString& CodeClasse, const QString& CodeMatiere, const QString& Sequence);

// What a cancelled marks entry erased: the assignment's marks, the class's sequence marks of the
// subject in the sequence, its averages of every sequence, term and of the year, its decisions.
struct TBilanAnnulationSaisie {
    int Notes = 0;
    int NotesSequentielles = 0;
    int MoyennesSequentielles = 0;
    int MoyennesTrimestrielles = 0;
    int MoyennesAnnuelles = 0;
    int Decisions = 0;
};

// The question asked before a marks entry is cancelled: what goes with the marks.
QString QuestionAnnulationSaisie(const TDevoirAnnule& D);
// Cancels the marks entered for the assignment; what was erased.
TBilanAnnulationSaisie AnnulerSaisieNotes(const TDevoirAnnule& D);
// The message that ends it: for which assignment, and how many of each were erased.
QString MessageAnnulationSaisie(const TDevoirAnnule& D, const TBilanAnnulationSaisie& Bilan);

// The re-weighting of the two assignments left (the adjustment dialog), asked before the
// transaction: false when not given, else the two weights.
using TAjustementRestants = TDemandeAjustement;
// What a deleted assignment took with it, and the weights of the assignments left (title, weight).
struct TBilanSuppressionDevoir {
    int Notes = 0;
    QList<QPair<QString, double>> Restants;
};
// Deletes the assignment. With two listed the other gets weight 100 (its counted marks too); with
// three, the two others take the weights Ajustement asked before the transaction. False, with
// nothing deleted, when they were not given; TPartagePerime, nothing deleted, when the assignments
// changed between the question and the save. Bilan, when given, receives what was done.
bool SupprimerDevoir(const TDevoirAnnule& D, const TAjustementRestants& Ajustement, TBilanSuppressionDevoir* Bilan = nullptr);
// The message that ends it: which assignment, how many marks went with it, the weights left.
QString MessageSuppressionDevoir(const TDevoirAnnule& D, const TBilanSuppressionDevoir& Bilan);
