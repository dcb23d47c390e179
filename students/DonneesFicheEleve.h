#pragma once
// The reads of a student's record: the record itself for the forms that show or change it, and the
// students of the year bearing a given name and first name (blanks ignored), which the
// registration and the change of a record ask about before they save.

#include <QList>
#include <QString>

class TClientDataSet;

// Opens a student's record on the shared data set with the query given (bound to :mat) and places
// it on its row; null, the data set closed, when no student has the matricule.
TClientDataSet* OuvrirFicheEleve(const QString& Sql, const QString& Matricule);

struct THomonyme {
    QString Matricule, Nom, Prenom, Classe;
};

// The enrolled students whose name followed by first name, blanks removed, is Nom + Prenom's;
// Exclu (when given) is a matricule left out, the student being changed.
QList<THomonyme> LireHomonymes(const QString& Nom, const QString& Prenom, const QString& Exclu = QString());
