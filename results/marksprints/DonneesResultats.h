#pragma once
// What the results list of a class reads: the students of the class with their average of a
// sequence (or the make-up session), a term or the year, in the order asked and within a range of
// averages when asked, and the pass rate of the class (ranked students at or above 10 among the
// ranked students). No widget here.

#include "Database.h"

#include <QString>

#include <memory>

enum TTypeResultats : int { RESULTATS_SEQUENTIELS = 0, RESULTATS_TRIMESTRIELS = 1, RESULTATS_ANNUELS = 2 };
enum TOrdreResultats : int { ORDRE_ALPHABETIQUE = 0, ORDRE_CROISSANT = 1, ORDRE_DECROISSANT = 2 };

// The pass mark of the results lists.
constexpr double MOYENNE_REUSSITE_RESULTATS = 10.0;

struct TParamsResultats {
    int Type = RESULTATS_SEQUENTIELS;
    QString Periode;  // sequence "1" to "7" or term "1" to "3"; not used for the year
    QString CodeClasse;
    int Ordre = ORDRE_ALPHABETIQUE;
    bool Intervalle = false;  // only the ranked students whose average lies within the bounds
    double MoyenneMin = 0, MoyenneMax = 20;
    bool EnRegle = false;  // only the students whose fees are settled
};

struct TReussiteResultats {
    int Admis = 0;    // ranked students at or above 10
    int Classes = 0;  // ranked students (average at least 0)
    // Admis x 100 / Classes; 0 when nobody is ranked.
    double Taux() const { return Classes > 0 ? Admis * 100.0 / Classes : 0.0; }
};

// The pass rate of the class for the period (the range of averages does not enter). One statement.
TReussiteResultats LireReussiteResultats(const TParamsResultats& P);
// "Pourcentage de Réussite : " + the rate "00.00" + "%".
QString LibelleReussiteResultats(double Taux);
// The title of the list for the period and the class.
QString TitreResultats(const TParamsResultats& P);
// mat, nom, pnom, moyenne, classe of every student of the class who has an average row for the
// period (ranked or not; with the range, only the ranked ones within it), in the order asked: by
// name, or by average then name (by average as printed, then by rank, averages closer than
// EcartExAequo sharing a rank, then by name). One statement.
std::unique_ptr<TClientDataSet> LireResultats(const TParamsResultats& P);
// An average as the lists print it: "NC" below 0, otherwise "00.00".
QString TexteMoyenneResultat(double Moyenne);
