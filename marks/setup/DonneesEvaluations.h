#pragma once
// What the evaluation set-up reads and writes: the evaluations (titled, weighted assignments, table
// proportion_devoirs) of one class, subject and sequence (config_nb_devoir_seq), their checks, their
// addition, modification and removal one at a time, the titles found in a set of classes for a
// sequence, and the overview of a class's evaluations. At most three per set-up, weights adding up
// to at most 100 (compared in hundredths), titles unique in the set-up whatever their case,
// nb_devoirs always equal to the number of evaluations; an evaluation with marks is never removed.
// The writes run inside the caller's transaction and write no journal row.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One class, subject and sequence.
struct TCleEvaluation {
    QString Classe, Matiere, Sequence;
};

struct TEvaluation {
    int Id = 0;  // proportion_devoirs.id
    QString Intitule;
    double Proportion = 0;
    int IdConfig = 0;
};

// The evaluations of the set-up, by title.
QList<TEvaluation> LireEvaluations(const TCleEvaluation& cle);
// True when the evaluation has at least one mark (a dispensed mark counts).
bool EvaluationANotes(int IdProportion);
// The sum of the weights of the evaluations, the one of id Sauf left out (-1: none), in hundredths.
qint64 TotalCentiemes(const QList<TEvaluation>& liste, int Sauf = -1);

// The first refusal of an addition or a modification (Id of the evaluation modified, -1 for an
// addition); empty when it may go ahead. ProportionValide: the weight field holds a number within
// its bounds.
QString RefusEvaluation(const TCleEvaluation& cle, const QList<TEvaluation>& liste, int Id, const QString& Intitule,
                        double Proportion, bool ProportionValide);
// Whether a refusal of RefusEvaluation is one of the weight typed (not valid, or too large for
// what the other evaluations leave): the weight field then shows again what it showed.
bool EstRefusProportion(const QString& Refus);
// Inside the caller's transaction, before a set-up is written for the class: locks its row and
// writes its guard row, and raises ERefus "La classe « X » n'existe plus : elle a été supprimée, sur
// ce poste ou sur un autre. " + Suite when it is gone (nothing is written for a class code that a
// class made later would inherit).
void RefuserClasseSupprimee(const QString& Classe, const QString& Suite);
// Inside the caller's transaction, the class locked, before a row that depends on the subject of
// the class is written (a set-up of its evaluations, its make-up set-up): writes the subject's
// guard row, which its removal from the class writes too (GarderMatieresClasse), then reads the
// subject of the class, locked (ClauseVerrouParent), and raises ERefus "La matière « X » n'est
// plus enseignée en classe Y : elle en a été retirée, sur ce poste ou sur un autre. " + Suite when
// the class no longer teaches it.
void RefuserMatiereRetiree(const QString& Classe, const QString& Matiere, const QString& Suite);

// The writes, in the caller's transaction. Each locks the set-up first (VerrouillerMatiereSequence)
// and checks its rules (RefusEvaluation) on the evaluations as they are then, not as the form read
// them: a change made meanwhile on another workstation is refused (ERefus, the rule broken and what
// changed; nothing written). An addition for a class deleted meanwhile is refused
// (RefuserClasseSupprimee), and so is one for a subject removed from the class meanwhile
// (RefuserMatiereRetiree); a modification or removal of an evaluation removed meanwhile too
// (MessageDevoirRetire).
void AjouterEvaluation(const TCleEvaluation& cle, const QString& Intitule, double Proportion);
void ModifierEvaluation(int Id, const QString& Intitule, double Proportion);
// Raises when the evaluation has marks.
void RetirerEvaluation(const TCleEvaluation& cle, int Id);

// The distinct titles of the evaluations of the classes in the sequence, in order.
QStringList IntitulesEvaluations(const QStringList& Classes, const QString& Sequence);

// The evaluations of one subject of a class for a sequence, as the overview shows them.
struct TEvaluationsMatiere {
    QString Code, Libelle;
    bool SansEvaluation = false;  // the subject has no evaluation for the sequence
    QString NbDevoirs;            // nb_devoirs of its set-up
    QList<QPair<QString, double>> Evaluations;  // title, weight, in the order they were created
};

// Every subject of the class, by code, with its evaluations for the sequence (all read at once).
QList<TEvaluationsMatiere> EvaluationsClasse(const QString& CodeClasse, const QString& Sequence);
