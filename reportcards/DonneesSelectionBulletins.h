#pragma once
// The reads of the report-card pickers: the levels and the classes the class picker lists, the
// students of a class whose cards a class print makes, the students the one-student picker lists
// and whether a student sat the resit session.

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

class TClientDataSet;

// The levels (code, name), by order then code.
QList<QPair<QString, QString>> LireNiveauxBulletins();

struct TFiltreClassesBulletins {
    bool EnRegle = false;        // the head count counts the students in good standing only
    bool ParNiveau = false;      // narrowed to Niveau
    QString Niveau;
    QString Texte;               // upper-case text the code or the name holds (empty: none)
    bool ParCode = true;         // the text is looked for in the code (else in the name)
    QString Trich;               // "code", "lib", "effectif", else by level order
    QString Trisens;
};

// The classes (code, lib, niv, ordre, effectif) the filter keeps, with the head count of their
// students not excluded, in its order.
std::unique_ptr<TClientDataSet> LireClassesBulletins(const TFiltreClassesBulletins& Filtre);

// A student of a class print, with the orientation series an annual card prints.
struct TEleveCarteBulletin {
    QString mat, nom, pnom;
    bool aSerie;
    int serie;
};

// The students of a class whose cards are printed, in alphabetical order: those in good standing
// (or who paid the minimum instalment when one is given), within the range of the list when Limite.
QVector<TEleveCarteBulletin> LireElevesCartesBulletin(const QString& CodeClasse, double VersementMin, bool EnRegleSeulement,
                                                     bool Limite, int Debut, int Nombre);

struct TFiltreElevesBulletin {
    bool ParClasse = false;      // narrowed to Classe
    QString Classe;
    bool EnRegle = false;
    double VersementMin = 0;     // > 0: the students who paid at least that much
    QString Texte;               // upper-case text the family name or the matricule begins with
    bool ParNom = true;          // the text is looked for in the family name (else the matricule)
    QString Trich;               // "mat", "pnom", else by name
    QString Trisens;
};

// The students not excluded (mat, lnais, dnais, nom, pnom, idclasse, effectif,
// num_serie_orientation) the filter keeps, in its order.
std::unique_ptr<TClientDataSet> LireElevesBulletin(const TFiltreElevesBulletin& Filtre);

// True when the student has an average of the resit session (sequence 7).
bool ElevePresentAuRattrapage(const QString& Matricule);
