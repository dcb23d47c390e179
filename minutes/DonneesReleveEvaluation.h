#pragma once
// The reads of the marks statements of an evaluation: the students of a class to print, the
// students the one-student picker lists, whether every mark of the evaluation is typed, and the
// subject lines of one student's statement.

#include <QList>
#include <QString>
#include <QStringList>

// The matricules of the class's students not excluded (in good standing only when asked), by
// name, first name and matricule.
QStringList LireMatriculesReleveEvaluation(const QString& CodeClasse, bool EnRegle);

struct TFiltreElevesReleve {
    bool ParClasse = false;  // narrowed to Classe
    QString Classe;
    bool EnRegle = false;
    QString Recherche;       // upper-case text the matricule or the family name begins with (empty: none)
    bool ParMatricule = false;
    QString Tri;             // the sort column, one the picker's titles give
    QString Sens;            // "ASC" or "DESC"
};

struct TEleveReleve {
    QString Matricule, Nom, Prenom, Classe;
};

// The students not excluded the filter keeps, in its order.
QList<TEleveReleve> LireElevesReleve(const TFiltreElevesReleve& Filtre);

// True when a student of the class (in good standing only when asked) not excluded has no average
// of the evaluation yet.
bool NotesEvaluationIncompletes(const QString& CodeClasse, bool EnRegle, const QString& Sequence, const QString& Evaluation);

// Opens, on the data module's shared data set, the subject lines of one student's statement of an
// evaluation: subject, mark, group, coefficient, language, teacher, rank and the class's mean,
// lowest and highest mark.
void OuvrirLignesReleve(const QString& Matricule, const QString& Sequence, const QString& Evaluation);
