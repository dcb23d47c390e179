#pragma once
// The statements of the class-transfer form: the students of the source class, the subjects of a
// class, and the transfer itself. A transfer moves the chosen students to the destination class
// with their marks: a mark follows its student to the destination's assignment of the same
// subject, sequence (1 to 6) and title; a mark with no such assignment is deleted with its change
// log. Students changing level who hold a validated receipt are refused; the fees of the others
// who change level are reset to the destination level. Everything (fees, class, marks, head
// counts, journal row) is written in one transaction.

#include "Exceptions.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct TEleveTransfert {
    QString Matricule, Nom, Prenom;
};

// The attending students (neither suspended nor excluded) of a class, by name; only those in
// good standing when asked; filtered by a text found anywhere in "nom prénom" (case ignored, "%" and "_"
// standing for themselves).
QList<TEleveTransfert> LireElevesATransferer(const QString& CodeClasse, bool EnRegleUniquement, const QString& Filtre);

// The subject codes of a class, in the order of the table.
QStringList LireMatieresClasse(const QString& CodeClasse);

// How the assignments of the source class (sequences 1 to 6) find those of the destination:
// source id -> destination id (same subject, sequence and title, the first one found), and the
// source ids that find none (their subject is not taught in the destination, or has no
// assignment of that title there).
struct TCorrespondanceDevoirs {
    QMap<int, int> Correspondance;
    QList<int> NonApparies;
};
TCorrespondanceDevoirs ApparierDevoirs(const QString& ClasseDepart, const QString& ClasseArrivee);

struct TResultatTransfert {
    QList<TEleveTransfert> Acceptes, Refuses;
    QString Depart, Arrivee;  // the two classes as the box names them: "6A (Sixième A)"
};

// The box after a transfer: "Nombre d'élèves à transférer : ...", then the students transferred
// and both classes, then the refused students (twenty of each, then how many more).
QString ResumeTransfert(int NombreSelectionnes, const TResultatTransfert& r);

// ('A001', 'A002'): the matricules as the journal row names them.
QString ListeMatriculesTexte(const QList<TEleveTransfert>& Eleves);

// The fee step of a transfer failed and the whole transfer was undone; the message says both, and
// the cause.
class EEchecFraisTransfert : public Exception {
public:
    using Exception::Exception;
};

// Runs the transfer in one transaction. Refused students stay where they are. When no student is
// accepted nothing is written and the result has no accepted student. Raises on any error, after
// the rollback (nothing is left of the transfer): EEchecFraisTransfert when the fee step failed.
TResultatTransfert TransfererEleves(const QList<TEleveTransfert>& Eleves, const QString& ClasseDepart,
                                    const QString& ClasseArrivee, const QString& Login);
