#pragma once
// One row of an end-of-year list: a student, his class, identity, annual average and the reason
// of the decision.

#include "ObjectLists.h"

#include <QString>

class TDecisionEleve : public TObject {
public:
    TDecisionEleve(const QString& Matricule, const QString& Classe, const QString& Nom, const QString& Prenom,
                   const QString& Sexe, const QString& DateNaissance, double Moyenne, const QString& Motif = QString())
        : Matricule(Matricule), Classe(Classe), Nom(Nom), Prenom(Prenom), Sexe(Sexe), DateNaissance(DateNaissance),
          Moyenne(Moyenne), Motif(Motif) {}

    QString Matricule;
    QString Classe;
    QString Nom;
    QString Prenom;
    QString Sexe;
    QString DateNaissance;
    double Moyenne = 0;
    QString Motif;
};
