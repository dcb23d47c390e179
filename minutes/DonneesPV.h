#pragma once
// What a set of class-council minutes prints, read for a whole class in a few statements: the
// subjects and their columns, the per-subject statistics, the class summary and the discipline
// totals (captions by component name), the head teacher, and one row per student holding every
// cell of his line (marks, average, rank, appreciation, discipline, age, grey flag).
//
// Minutes of a sequence, a term or the year read the stored sequence, term and annual marks and
// averages; minutes of an evaluation read the marks of the assignments bearing the evaluation's
// title and the evaluation averages (view moyennes_evaluation).

#include "Database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

enum TTypePV : int { PV_SEQUENCE = 0, PV_TRIMESTRE = 1, PV_ANNUEL = 2, PV_EVALUATION = 3 };

// Subject columns the minutes hold.
constexpr int PV_NB_COLONNES = 20;

struct TParamsPV {
    TTypePV Type = PV_SEQUENCE;
    int Session = 0;          // 0-based position of the period in the dialog's list
    QString PeriodeTexte;     // text of that entry ("1".."7", "1".."3"), the sequence of an evaluation
    QString Evaluation;       // title of the evaluation (evaluation minutes)
    QString CodeClasse;
    QString LibelleClasse;
    QString LangueClasse;     // appreciations and the annual decision
    QString LangueLibelles;   // captions (the school's default language; French for evaluations)
    bool EnRegle = false;     // students in good standing only
    int Tri = 0;              // 0 alphabetical, 1 decreasing average, 2 increasing average
    double MoyenneAdmission = 10;
    QString Annee;
};

struct TMatierePV {
    QString Code;
    double Coefficient = 0;
};

struct TStatMatierePV {
    bool Vide = true;  // no mark of at least 0 counted in the subject's average
    double Min = 0, Max = 0, Moyenne = 0, EcartType = 0, Taux = 0;
};

struct TDonneesPV {
    QVector<TMatierePV> Matieres;              // every subject of the class, by code then coefficient
    QMap<QString, int> NumColonneMatieres;     // subject code -> column 0..19 (the first twenty)
    QStringList MatieresOmises;                // subjects after the twentieth
    QVector<TStatMatierePV> Stats;             // per column
    QMap<QString, QString> Libelles;           // captions of the title and summary, by component name
    // One row per student: mat, nom, moyenne, rang, apr, abs, csg, exc, avt, blc, cd, age, gris
    // ("1" grey row number), apr_court (the appreciation's code, for a cell too narrow for its
    // label), n1..n20 (mark cells).
    std::unique_ptr<TClientDataSet> Lignes;
};

// The product caption of the page footers.
extern const QString LIBELLE_PRODUIT_PV;
// What a saved file of the minutes holds, for the box that follows the save: the kind and period
// of the minutes, the class, and how many students they list.
QString ResumePV(const TParamsPV& P, int Eleves);
// The admission mark of the year (REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS, 10 by default); one its
// rule refuses raises (LireMoyenneParametre).
double LireMoyenneAdmission(const QString& Annee);
// Numbers as the minutes print them: "00.00" with the workstation's decimal separator.
QString FormatPV(double Valeur);
// The subjects of a class in column order.
QVector<TMatierePV> MatieresClassePV(const QString& CodeClasse);
// The titles of the evaluations (assignments) of the class in the sequence, in alphabetical order.
QStringList EvaluationsClassePV(const QString& CodeClasse, const QString& Sequence);
// Reads everything the minutes of the class print.
TDonneesPV ChargerDonneesPV(const TParamsPV& P);
